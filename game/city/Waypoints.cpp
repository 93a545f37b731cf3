#include "game/city/Waypoints.hpp"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/Tags.hpp"
#include "game/core/WheelSpin.hpp"

namespace pc {

namespace {
constexpr uint64_t kHornStream = 0x486f726e;  // "Horn": the PCG stream of the horn draws

// FNV-1a: the same on every compiler and platform, unlike std::hash.
uint64_t PathHash(const std::string& path) {
  uint64_t h = 14695981039346656037ULL;
  for (const unsigned char c : path) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

// The three tags whose bodies a car waits behind, and that release it when they leave.
bool IsStopBody(const std::string& tag) {
  return tag == tags::kBotCar || tag == tags::kOyuncu || tag == tags::kPlayer;
}
}  // namespace

Waypoints::Waypoints() {
  UseSteps(kFrameStep | kFixedStep);
  Handler("ArabayiDurdur", [this] { ArabayiDurdur(); });
  Handler("ArabaHareketEt", [this] { ArabaHareketEt(); });
  Handler("TekeriDurdur", [this] { TekeriDurdur(); });
  Handler("TekeriHareketEt", [this] { TekeriHareketEt(); });
}

void Waypoints::ArabayiDurdur() {
  maxSpeed = 0.f;
  speed = 0.f;
}

void Waypoints::ArabaHareketEt() {
  maxSpeed = kArabaHareketEtSpeed;
}

void Waypoints::TekeriDurdur() {
  tekerYeni = true;
}

void Waypoints::TekeriHareketEt() {
  tekerYeni = false;
}

void Waypoints::Hold() {
  held_ = true;
  speed = 0.f;
}

void Waypoints::Release() {
  held_ = false;
  speed = 0.f;
}

void Waypoints::OnEnable() {
  // Switched on again (not the first time): the stop it held may have gone away while it
  // was off, unheard. Whatever still overlaps its volume enters again at the next step.
  if (started_) Drive();
  carsAhead_.clear();
}

void Waypoints::OnStart() {
  started_ = true;
  hornSource_ = object().Get<AudioSource>();
  sonCalmaZamani_ = -static_cast<double>(beklemeSuresi);
  if (!sesler.empty()) {
    // Drawn from a stream of the run's seed and the car's path rather than from the game's
    // one stream: the city's cars all drawing there as the scene starts would change every
    // later draw of the run (the dispatch calls, the rewards) from what the seed played
    // without traffic. The same seed still gives every car the same horn.
    Random draw(engine().config().seed ^ PathHash(object().Path()), kHornStream);
    secilenSes_ = sesler[static_cast<std::size_t>(draw.Range(0, static_cast<int>(sesler.size())))];
  }
  CheckContent();
}

void Waypoints::CheckContent() {
  const Ref<SceneObject>* wheels[] = {&teker1, &teker2, &teker3, &teker4};
  for (int i = 0; i < 4; ++i)
    if (!*wheels[i])
      log::Warningf("Waypoints on '{}': wheel teker{} is not set; it is not spun", object().Path(),
                    i + 1);
}

void Waypoints::OnFrame() {
  if (held_) {
    hiz = hizEvet;
    return;
  }
  const float dt = engine().time().deltaTime;
  // 1. Speed. A lowered maxSpeed caps it at once.
  if (hiz)
    speed = std::max(speed - kBrakeDeceleration * dt, 0.f);
  else
    speed = std::min(speed + hizArtis * dt, maxSpeed);

  SceneObject& self = object();
  route_.RestartIfOutOfRange();
  // 2. Route: an empty route or a destroyed point leaves the car standing.
  if (SceneObject* target = route_.AdvanceIfReached(self.position())) {
    // 3. Move, 4. turn.
    const Vec3 goal = target->position();
    const Vec3 position = route_.StepTowards(self.position(), goal, dt);
    Vec3 heading = goal - position;
    heading.y = 0.f;
    Quat rotation = self.rotation();
    if (glm::dot(heading, heading) > 1e-8f) rotation = route_.TurnTowards(rotation, heading, dt);
    self.SetPositionAndRotation(position, rotation);
  } else if (!warnedRoute_) {
    warnedRoute_ = true;
    log::Warningf("Waypoints on '{}': {}; the car stands", self.Path(),
                  waypoints.empty() ? "the route has no points" : "a route point is gone");
  }
  // 5. A stop or drive request reaches the speed from the next frame on.
  hiz = hizEvet;
}

void Waypoints::OnFixedStep() {
  if (tekerYeni || held_) return;
  const float degrees = kWheelSpin * engine().time().fixedDeltaTime;
  SpinWheels({&teker1, &teker2, &teker3, &teker4}, degrees, tekerSec == 0.f ? Right() : Up());
}

void Waypoints::Stop() {
  hizEvet = true;
  tekerYeni = true;
}

void Waypoints::Drive() {
  hizEvet = false;
  tekerYeni = false;
}

bool Waypoints::Ahead(const SceneObject& other) const {
  // How far each lies ahead of the other along its own heading: of two cars that overlap
  // or face each other, the one that has the other further ahead is the one that waits.
  const SceneObject& self = object();
  const Vec3 d = other.position() - self.position();
  const float mine = glm::dot(self.forward(), d);
  const float theirs = glm::dot(other.forward(), -d);
  return mine > 0.f && mine > theirs;
}

void Waypoints::OnTriggerEnter(const TriggerEvent& e) {
  const std::string& tag = e.otherTag;
  if (tag == tags::kBotCar) {
    const SceneObject* other = e.other.get();
    if (other && !Ahead(*other)) return;  // it waits for this one, not this one for it
    if (std::find(carsAhead_.begin(), carsAhead_.end(), e.other) == carsAhead_.end())
      carsAhead_.push_back(e.other);
  }
  // The patrol car's own solid body, not a trigger of its (nor the officer's).
  if (tag == tags::kPlayer && !e.otherIsTrigger &&
      engine().time().time - sonCalmaZamani_ >= static_cast<double>(beklemeSuresi)) {
    CalSes();
    sonCalmaZamani_ = engine().time().time;
  }
  if (IsStopBody(tag))
    Stop();
  else if (tag == tags::kTrafikGec && !CarAhead())
    Drive();
  else if (tag == tags::kTrafikDur)
    Stop();
}

void Waypoints::OnTriggerExit(const TriggerEvent& e) {
  if (e.otherTag == tags::kBotCar)
    std::erase_if(carsAhead_, [&](const Ref<SceneObject>& r) { return r.id() == e.other.id(); });
  if (IsStopBody(e.otherTag) && !CarAhead()) Drive();
}

bool Waypoints::CarAhead() {
  std::erase_if(carsAhead_, [](const Ref<SceneObject>& r) { return !r; });
  return !carsAhead_.empty();
}

void Waypoints::CalSes() {
  AudioSource* source = hornSource_.get();
  if (!secilenSes_ || !source) return;
  source->PlayOneShot(secilenSes_);
  ++hornsSounded_;
}

void Waypoints::Inspect(Inspection& out) const {
  out.Add("current", static_cast<int64_t>(route_.current));
  out.Add("waypoints", static_cast<int64_t>(waypoints.size()));
  out.Add("speed", static_cast<double>(speed));
  out.Add("maxSpeed", static_cast<double>(maxSpeed));
  out.Add("hiz", hiz);
  out.Add("hizEvet", hizEvet);
  out.Add("tekerYeni", tekerYeni);
  out.Add("held", held_);
  out.Add("secilenSes", secilenSes_ ? secilenSes_->name() : std::string());
  out.Add("sonCalmaZamani", sonCalmaZamani_);
  out.Add("hornsSounded", static_cast<int64_t>(hornsSounded_));
}

}  // namespace pc
