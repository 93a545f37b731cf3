/*
 * Steps an index through the car catalogue and brings the models, the texts and the garage's
 * buttons into line with it. Creation, Next and Back end in Show(true), Refresh in Show(false).
 * Show reads ownership from the store, hands the price to the garage for its Buy, and records an
 * owned car as the choice. The index must stay within 0 to kCarCount - 1, since Show uses it
 * directly to pick the catalogue entry.
 */
#include "game/garage/Showroom.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Keys.hpp"
#include "game/garage/Garage.hpp"

namespace pc {

Showroom::Showroom() {
  Handler("Next", [this] { Next(); });
  Handler("Back", [this] { Back(); });
  Handler("Refresh", [this] { Refresh(); });
}

void Showroom::OnCreate() {
  const PersistentStore* s = engine().store();
  const int chosen = s ? s->GetInt(keys::kWhichCar, 0) : 0;
  // A stored index out of range, say 13 with thirteen cars, falls back to the free first car.
  index_ = chosen >= 0 && chosen < kCarCount ? chosen : 0;
  Show(true);
}

bool Showroom::Owned(int carIndex) const {
  if (carIndex == 0) return true;
  const PersistentStore* s = engine().store();
  // Garage::Buy writes this key by position in its own array, so both arrays must hold the models
  // in the same order.
  return s && s->GetInt(keys::CarBought(carIndex), 0) == 1;
}

void Showroom::Next() {
  index_ = (index_ + 1) % kCarCount;
  Show(true);
}

void Showroom::Back() {
  // Adding kCarCount first keeps the remainder from going negative: from 0, (0 + 13 - 1) % 13
  // gives 12.
  index_ = (index_ + kCarCount - 1) % kCarCount;
  Show(true);
}

// A failed purchase's notice stays open; it closes when another car comes on show.
void Showroom::Refresh() {
  Show(false);
}

void Showroom::Show(bool newCar) {
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (SceneObject* car = cars[i].get()) car->SetActive(static_cast<int>(i) == index_);
  const CarEntry& entry = CarCatalogue()[static_cast<std::size_t>(index_)];
  // Read afresh on each call, so a Refresh right after a purchase already sees the new key.
  const bool owned = Owned(index_);
  if (nameText) nameText->SetText(entry.name);
  if (priceText) priceText->SetText(owned ? std::string() : FormatGrouped(entry.price));
  if (Garage* g = garage.get()) {
    g->fiyat = entry.price;
    if (g->Locked) g->Locked->SetActive(!owned);
    if (g->BuyButton) g->BuyButton->SetActive(!owned);
    if (g->Buton1) g->Buton1->SetActive(owned);
    if (g->Buton4) g->Buton4->SetActive(owned);
    if (g->eklentiler) g->eklentiler->SetActive(owned);
    if (newCar && g->NotEnough) g->NotEnough->SetActive(false);
  }
  if (owned)
    if (PersistentStore* s = engine().store()) s->SetInt(keys::kWhichCar, index_);
}

void Showroom::Inspect(Inspection& out) const {
  out.Add("index", static_cast<int64_t>(index_));
  out.Add("owned", Owned(index_));
  out.Add("name", CarCatalogue()[static_cast<std::size_t>(index_)].name);
}

}  // namespace pc
