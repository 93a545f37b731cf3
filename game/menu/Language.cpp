/*
 * Switches a menu's labels between two fixed texts and records the choice. Creation and a button
 * press share one path: languageChange applies the language that lang names, stores it, then moves
 * lang on to the other one. OnCreate therefore has to set lang from the store before it makes that
 * call.
 */
#include "game/menu/Language.hpp"

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

const std::vector<FieldTexts>& Language::Table() {
  static const std::vector<FieldTexts> table = {
      {1, "PLAY", "OYNA"},
      {2, "CUSTOMIZE", "MODIFIYE"},
      {3, "RATE US", "PUAN VER"},
      {4, "LANGUAGE", "DIL"},
      {5, "GET FREE COINS", "BEDAVA ALTIN"},
      {6, "MISSIONS", "GOREVLER"},
      {7, "BACK", "GERI"},
      {8, "TOP SPEED", "MAX. HIZ"},
      {9, "ACCELERATION", "IVME"},
      {10, "CONTROL", "HAKIMIYET"},
      {11, "BUY", "AL"},
      {15, "BACK", "GERI"},
      {16, "SOON!", "YAKINDA!"},
      {17, "SAVE", "TAMAM"},
      {18, "FREE DRIVE", "SERBEST"},
  };
  return table;
}

Language::Language() {
  Handler("languageChange", [this] { languageChange(); });
}

void Language::OnCreate() {
  const PersistentStore* store = engine().store();
  const int chosen = store ? store->GetInt(keys::kDilSec, 0) : 0;
  // The stored number is turned back into the lang that wrote it: a stored 2 gives lang 0, so the
  // call below writes English, stores 2 again and leaves lang at 1 for the next press. With
  // neither 1 nor 2 stored, the scene's lang decides and is stored.
  if (chosen == 1)
    lang = 1.f;
  else if (chosen == 2)
    lang = 0.f;
  languageChange();
}

void Language::Write(bool turkish) {
  for (const FieldTexts& f : Table())
    if (Text* t = text[static_cast<std::size_t>(f.field)].get())
      t->SetText(turkish ? f.turkish : f.english);
}

void Language::languageChange() {
  PersistentStore* store = engine().store();
  if (lang == 1.f) {
    if (store) store->SetInt(keys::kDilSec, 1);
    lang += 1.f;
    Write(true);
    if (SceneObject* o = EN.get()) o->SetActive(false);
    if (SceneObject* o = TR.get()) o->SetActive(true);
  } else if (lang == 0.f) {
    if (store) store->SetInt(keys::kDilSec, 2);
    lang += 1.f;
    Write(false);
    if (SceneObject* o = EN.get()) o->SetActive(true);
    if (SceneObject* o = TR.get()) o->SetActive(false);
  }
  // After Turkish, lang has gone from 1 to 2 and wraps to 0 here; after English it has gone from 0
  // to 1 and stays.
  if (lang == 2.f) lang = 0.f;
}

void Language::Inspect(Inspection& out) const {
  out.Add("lang", static_cast<double>(lang));
}

}  // namespace pc
