/*
 * Lays out the title card and a black screen on one canvas, adds a silent audio source, and hands
 * all three to a GirisIntro. IntroToGarage sits on the same object and gets a pointer to that
 * GirisIntro. The builder only wires the parts; the components run the sequence.
 */
#include "scenes/intro/IntroScene.hpp"

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "game/gameplay/action/GirisIntro.hpp"
#include "game/gameplay/action/IntroToGarage.hpp"
#include "scenes/kit/SceneLanguage.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {

void BuildIntroScene(Scene& s) {
  using namespace kit;
  SceneObject& canvas = ScreenCanvas(s, "IntroCanvas", 0);
  SceneObject& card = Backdrop(s, canvas, "Intro", {0.03f, 0.06f, 0.16f, 1.f});
  // Each bar is 600 wide and centred 330 from the middle, so it spans 30 to 630 and leaves a gap
  // of 60 between the two.
  Panel(s, card, "BarRed", {0.5f, 0.5f}, {-330.f, 170.f}, {600.f, 26.f}, {0.85f, 0.1f, 0.1f, 1.f});
  Panel(s, card, "BarBlue", {0.5f, 0.5f}, {330.f, 170.f}, {600.f, 26.f}, {0.1f, 0.3f, 0.95f, 1.f});
  Label(s, card, "Title", "PATROL CITY", {0.5f, 0.5f}, {0.f, 40.f}, {1600.f, 220.f}, 180.f,
        TextAlign::MiddleCenter, colors::kText);
  Label(s, card, "Subtitle", "POLICE  ·  DISPATCH  ·  PURSUIT", {0.5f, 0.5f}, {0.f, -120.f},
        {1600.f, 90.f}, 56.f, TextAlign::MiddleCenter, colors::kGold);

  SceneObject& black = Backdrop(s, canvas, "SiyahEkran", {0.f, 0.f, 0.f, 1.f});
  // Left active, the opaque black would hide the card from the start.
  black.SetActive(false);

  SceneObject& sound = s.CreateObject("Jingle");
  AudioSource& jingle = sound.Add<AudioSource>(ClipLibrary::Get("intro"));
  // The clip must not start by itself: GirisIntro holds this source as `intro1`.
  jingle.playOnAwake = false;

  SceneObject& director = s.CreateObject("GirisIntro");
  GirisIntro& intro = director.Add<GirisIntro>();
  intro.anaObject = &card;
  intro.intro1 = &jingle;
  intro.siyahEkran = &black;
  director.Add<IntroToGarage>().intro = &intro;
  BuildSceneTexts(s);
}

}  // namespace pc
