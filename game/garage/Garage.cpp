#include "game/garage/Garage.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Economy.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Links.hpp"
#include "game/core/SceneLoading.hpp"

namespace pc {
namespace {

// The loading sequence of the mode buttons: the mode is stored first, the loading screen
// shows for a second, then the scene loads in the background and is shown 0.2 s after it
// reached 90 %.
// The sequence belongs to `garage` and ends with it, so the pointer stays good while it runs.
Sequence LoadWithLoadingScreen(Garage* garage, Ref<SceneObject> loading) {
  co_await WaitSeconds(1.f);
  garage->StartSequence(LoadSceneInBackground(&garage->engine(), "Oyun", loading, 0.2f));
}

}  // namespace

Garage::Garage() {
  Handler("Buy", [this] { Buy(); });
  Handler("NotEnoughUI", [this] { NotEnoughUI(); });
  Handler("Next", [this] { Next(); });
  Handler("Back", [this] { Back(); });
  Handler("StartFreeDrive", [this] { StartFreeDrive(); });
  Handler("StartCheckpoint", [this] { StartCheckpoint(); });
  Handler("StartPark", [this] { StartPark(); });
  Handler("BaslatOyunu", [this] { BaslatOyunu(); });
  Handler("ExitGame", [this] { ExitGame(); });
  Handler("RateGame", [this] { RateGame(); });
  Handler("PolicyPrivacy", [this] { PolicyPrivacy(); });
}

void Garage::OnCreate() {
  engine().time().timeScale = 1.f;
  PersistentStore* s = engine().store();
  if (!s) return;
  EnsureLevelCounter(*s, keys::kLevels);
  EnsureLevelCounter(*s, keys::kLevelsPark);
  if (s->GetInt(keys::kLevelsPark, 0) > 30 && blockPark) blockPark->SetActive(true);
  ShowBalance();  // the first frame drawn shows the balance; the first-run reset follows at start
}

void Garage::OnStart() {
  StartSteps();
}

void Garage::StartSteps() {
  PersistentStore* s = engine().store();
  if (!s) return;
  if (s->GetInt(keys::kIlkDefaCoin, 0) == 0) {
    s->SetInt(keys::kCoin, 0);
    s->SetInt(keys::kIlkDefaCoin, 1);
  }
  ShowBalance();
}

void Garage::ShowBalance() {
  PersistentStore* s = engine().store();
  coinScore = s ? s->GetInt(keys::kCoin, 0) : 0;
  if (coinText) coinText->SetText(FormatGrouped(coinScore));
}

void Garage::Play(const Ref<AudioSource>& s) {
  if (s) s->Play();
}

void Garage::Buy() {
  PersistentStore* s = engine().store();
  if (!s) return;
  for (std::size_t i = 1; i < cars.size(); ++i) {
    SceneObject* car = cars[i].get();
    if (!car || !car->activeInHierarchy()) continue;
    if (s->GetInt(keys::kCoin, 0) < fiyat) {
      NotEnoughUI();
      continue;
    }
    // The price leaves the balance and the car is recorded as bought before anything shows.
    SpendCoins(*s, fiyat, false);
    Play(BuySound);
    s->SetInt(keys::CarBought(static_cast<int>(i)), 1);
    if (Locked) Locked->SetActive(false);
    if (Buton1) Buton1->SetActive(true);
    if (Buton4) Buton4->SetActive(true);
    if (BuyButton) BuyButton->SetActive(false);
    if (eklentiler) eklentiler->SetActive(true);
    ShowBalance();
  }
}

void Garage::NotEnoughUI() {
  Play(BadClick);
  if (NotEnough) NotEnough->SetActive(true);
}

void Garage::Next() {
  Play(click);
  ++selectCar;
  StartSteps();
}

void Garage::Back() {
  Play(click);
  --selectCar;
  StartSteps();
}

void Garage::StartMode(int mode) {
  // The first mode pressed is the one that loads: a second press on the loading screen
  // neither rewrites "StartGO" nor starts a second load.
  if (loadStarted_) return;
  loadStarted_ = true;
  Play(click);
  if (PersistentStore* s = engine().store()) s->SetInt(keys::kStartGO, mode);
  // Assets here are shared and freed with their last user; nothing to release by hand.
  if (loading) loading->SetActive(true);
  StartSequence(LoadWithLoadingScreen(this, loading));
}

void Garage::StartFreeDrive() {
  StartMode(keys::kModeOpenWorld);
}
void Garage::StartCheckpoint() {
  StartMode(keys::kModeCheckpoint);
}
void Garage::StartPark() {
  StartMode(keys::kModeParking);
}

void Garage::BaslatOyunu() {
  if (loadStarted_) return;
  loadStarted_ = true;
  Play(click);
  engine().LoadSceneAsync("Oyun");
}

void Garage::ExitGame() {
  Play(click);
  engine().Quit();
}

void Garage::RateGame() {
  Play(click);
  OpenLinkSetting(engine(), LinkSetting::StorePage);
}

void Garage::PolicyPrivacy() {
  Play(click);
  OpenLinkSetting(engine(), LinkSetting::PrivacyPolicy);
}

void Garage::Inspect(Inspection& out) const {
  out.Add("coinScore", static_cast<int64_t>(coinScore));
  out.Add("selectCar", static_cast<int64_t>(selectCar));
  out.Add("fiyat", static_cast<int64_t>(fiyat));
}

}  // namespace pc
