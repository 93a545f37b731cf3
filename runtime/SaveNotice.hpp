#pragma once
// Tells the player, over every scene, that progress is not being saved and why (a full disk,
// a read-only folder, a save that could not be read), in English or Turkish after the stored
// language, and tries the save again — after 5 seconds of real time, then at growing
// intervals up to a minute — until it works; then the notice goes. The runtime puts it on an
// object of the persistent scene at start. Its texts are all in SaveNoticeText.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/store/PersistentStore.hpp"

namespace pc {

class SceneObject;
class Text;

enum class NoticeLanguage { English, Turkish };

// The notice for a status that is not ok: what is wrong, then what happens now. Empty for
// an ok status.
std::string SaveNoticeText(const SaveStatus& status, NoticeLanguage language);

class SaveNotice : public Component {
 public:
  PC_COMPONENT(SaveNotice)
  static constexpr double kFirstRetrySeconds = 5.0;  // real seconds
  static constexpr double kLongestRetrySeconds = 60.0;

  SaveNotice() { UseSteps(kFrameStep); }

  bool shown() const;
  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  Ref<SceneObject> canvas_;
  Ref<Text> text_;
  double nextRetry_ = -1.0;  // unscaled time of the next retry; < 0: none planned
  double retryGap_ = kFirstRetrySeconds;
};

}  // namespace pc
