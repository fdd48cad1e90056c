#pragma once
// The guard over the questions start-up asks each plug-in (loading it, its Compatibility
// and MenuEntry): a mark on disk names the plug-in while they are under way, so that a
// launch that dies in them passes that plug-in over the next time, and a watchdog
// treats one that does not answer within a time limit the same way, starting the
// program afresh, since a call that hangs can't be taken back.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <QString>

#include "plugins/PassedOver.h"

namespace rw {

class StartupCheck {
  public:
    using Restart = std::function<void()>;
    // The mark in dataFolder; a mark left by the last launch is taken into list and
    // given by Found. restart: what a hang ends with, after it is recorded (the default
    // starts this program afresh with its command line).
    StartupCheck(const QString& dataFolder, PassedOverList& list,
                 std::chrono::milliseconds limit = DefaultLimit, Restart restart = {});
    ~StartupCheck();
    StartupCheck(const StartupCheck&) = delete;
    StartupCheck& operator=(const StartupCheck&) = delete;

    static constexpr std::chrono::milliseconds DefaultLimit{10000};

    // The plug-in the last launch stopped or hung at, as it was then, now passed over.
    const std::optional<PassedOverFile>& Found() const { return found_; }
    // Around the questions to the plug-in at path.
    void Begin(const QString& path);
    void End();

  private:
    void Watch();
    void WriteMark(const PassedOverFile& file) const;

    QString mark_;
    std::chrono::milliseconds limit_;
    Restart restart_;
    std::optional<PassedOverFile> found_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<PassedOverFile> asking_; // the plug-in under way, as it was asked
    std::chrono::steady_clock::time_point since_;
    bool done_ = false;
    std::thread watchdog_;
};

// Starts this program afresh in the place of the running one, with the same command
// line and environment; ends it when that can't be done.
[[noreturn]] void StartProgramAfresh();

} // namespace rw
