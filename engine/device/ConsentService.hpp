#pragma once
// The player's consent to advertising, as a privacy law may require it before any
// advertising starts, and the advertising service that waits for it.
//
// A consent service finds out whether consent is required and given (an information
// update), shows its consent form when it is required and not yet given, and shows a
// privacy-options form in which the player reviews or changes the answer. Each operation
// reports once to its callback, on the main thread, with an error or without one; a
// callback may run before the call returns (a local service that needs no network) or
// frames later (a form the player answers). Main thread only.
#include <functional>
#include <optional>
#include <string>

namespace pc {

struct ConsentError {
  int code = 0;
  std::string message;  // for the log, in English
};
// No error: the operation succeeded.
using ConsentResult = std::optional<ConsentError>;
using ConsentCallback = std::function<void(const ConsentResult&)>;

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& params,
                                        ConsentCallback done) = 0;
  // Reports at once, without a form, when consent is not required or already given.
  virtual void LoadAndShowConsentFormIfRequired(ConsentCallback done) = 0;
  virtual void ShowPrivacyOptionsForm(ConsentCallback done) = 0;
  // Unknown until an information update has succeeded.
  virtual PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const = 0;
  // Whether advertising may be requested now.
  virtual bool CanRequestAds() const = 0;
};

// Whether the privacy rules of the place the device is in require the player's consent
// before advertising (a platform's consent service knows the region). A desktop game asks
// everyone.
class ConsentRules {
 public:
  virtual ~ConsentRules() = default;
  virtual bool ConsentRequired() const = 0;
};

class DesktopConsentRules final : public ConsentRules {
 public:
  bool ConsentRequired() const override { return true; }
};

class FakeConsentRules final : public ConsentRules {
 public:
  explicit FakeConsentRules(bool required) : required_(required) {}
  void Set(bool required) { required_ = required; }
  bool ConsentRequired() const override { return required_; }

 private:
  bool required_;
};

class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;
  // Starts the service; `done` runs once it is ready. Starting it again does no harm.
  virtual void Initialize(std::function<void()> done) = 0;
};

// The game has no advertising network: this service only records that it was started
// and reports ready at once. Nothing goes on the network.
class RecordingAdvertisingService final : public AdvertisingService {
 public:
  void Initialize(std::function<void()> done) override {
    ++starts_;
    if (done) done();
  }
  int starts() const { return starts_; }
  bool started() const { return starts_ > 0; }

 private:
  int starts_ = 0;
};

// A scripted consent service for tests: each operation reports the error set for it (none
// by default) before it returns, and counts its calls. A form "shows" by counting.
class FakeConsentService final : public ConsentService {
 public:
  ConsentResult updateError, formError, optionsError;
  PrivacyOptionsRequirementStatus status = PrivacyOptionsRequirementStatus::Required;
  bool canRequestAds = true;
  int updates = 0, formLoads = 0, optionsShown = 0;

  void RequestConsentInfoUpdate(const ConsentRequestParameters&, ConsentCallback done) override {
    ++updates;
    if (done) done(updateError);
  }
  void LoadAndShowConsentFormIfRequired(ConsentCallback done) override {
    ++formLoads;
    if (done) done(formError);
  }
  void ShowPrivacyOptionsForm(ConsentCallback done) override {
    ++optionsShown;
    if (done) done(optionsError);
  }
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override {
    return status;
  }
  bool CanRequestAds() const override { return canRequestAds; }
};

}  // namespace pc
