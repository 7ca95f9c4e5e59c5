// Recording a session to a replay file, and playing one back to the same end.

#include "engine/app/App.h"

#include "engine/app/GameWindow.h"
#include "engine/render/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/ValueText.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <thread>

namespace eng {

// Writes the header, then hooks the input and the script so that later input operations and
// commands reach recorder_. The hooks use recorder_ unchecked, so it must exist until
// finishRecording has removed them.
void App::startRecording() {
    ReplayHeader h;
    h.seed = seed_;
    h.scene = options_.scene.empty() ? "0" : options_.scene;
    h.width = Screen::width();
    h.height = Screen::height();
    h.dpi = Screen::dpi();
    h.pixelsPerPoint = Screen::pixelsPerPoint();
    h.scriptedServices = services_->scripted().ads != nullptr;
    // When a replay is played and recorded at once, these two settings come from the replay being
    // played, not from this run's options, so the new recording describes the same conditions.
    h.offline = replay_ ? replay_->header.offline : options_.offline;
    h.editor = replay_ ? replay_->header.editor : options_.editor;
    h.store = storeAtStart_;
    recordedScreen_ = {h.width, h.height};
    recorder_->header(h);
    input_->setRecorder([this](const InputOp& op) { recorder_->input(op); });
    // The frame count is noted before each command so that the hook below can tell whether the
    // command ran frames: a count that goes from 40 to 50 means it did, and the command itself is
    // left out.
    script_->beforeCommand = [this] { framesAtLastCommand_ = framesRun_; };
    script_->afterCommand = [this](std::string_view word, std::string_view line) {
        // A command that ran frames has its input and effects in those frames already.
        const bool ranFrames = framesRun_ != framesAtLastCommand_;
        if (ranFrames || replayCommands.count(word) == 0) return;
        recorder_->command(line);
    };
}

void App::finishRecording() {
    // The hooks go first because they would otherwise call through recorder_ after the reset at
    // the end.
    input_->setRecorder({});
    script_->beforeCommand = {};
    script_->afterCommand = {};
    ReplayEnd end;
    for (const auto& target : replayChecks) {
        // A target that cannot be read now is left out of the end state, so checkReplayEnd will
        // not compare it.
        if (auto v = script_->read(target)) end.state[target] = *v;
    }
    end.store = snapshotStore(*store_);
    recorder_->end(end);
    logger("app")->info("replay written to {} ({} frames)", options_.record, recorder_->frames());
    recorder_.reset();
}

// Returns nothing when the line may stand in a replay, otherwise the reason it may not. The line
// is only split and checked here, never run.
std::optional<std::string> App::replayCommandFault(std::string_view line) const {
    std::vector<std::string> words;
    try {
        words = ScriptRunner::splitWords(ScriptRunner::stripLine(line));
    } catch (const ScriptError& e) {
        return "the command '" + std::string(line) + "': " + e.message;
    }
    if (words.empty()) return std::string("an empty command");
    if (replayCommands.count(words[0]) == 0) {
        return "the command '" + words[0] +
               "' cannot be in a replay (a replay carries only what changed the game between "
               "frames)";
    }
    // The text of a stored text value is the player's own: any word goes.
    const std::size_t numbersEnd =
        words[0] == "store" && words.size() > 2 && words[2] == "text" ? 3 : words.size();
    for (std::size_t i = 1; i < numbersEnd; ++i) {
        auto n = parseNumber(words[i]);
        // The comparison is negated so that NaN, which fails every comparison, is refused too. A
        // value such as 1e39 fits a double but is beyond the largest float.
        if (n && !(std::abs(*n) <= std::numeric_limits<float>::max())) {
            return "'" + words[i] + "' in the command '" + words[0] +
                   "' is not a finite number the game can hold";
        }
    }
    return std::nullopt;
}

void App::recordCommand(std::string_view line) {
    if (recorder_) recorder_->command(line);
}

// Takes the recorded steps in order: a command step runs at once between frames, any other step
// runs one frame with its recorded dt. Returns 2 if a command fails, else the result of the end
// check or of a script that follows.
int App::runReplay() {
    const bool paced = window_ && !options_.offscreen;
    auto clockStart = std::chrono::steady_clock::now();
    double played = 0;
    replayPlaying_ = true;
    for (const auto& step : replay_->steps) {
        if (quit_) break;
        if (step.command) {
            if (script_->runLine(*step.command, step.line) > 0) {
                std::cerr << "replay '" << options_.replay << "': line " << step.line
                          << ": the recorded command '" << *step.command << "' failed\n";
                replayPlaying_ = false;
                return 2;
            }
            continue;
        }
        // The step is visible through replayStep_ only while its frame runs; clearing it keeps
        // later frames, such as those of a following script, from seeing an old step.
        replayStep_ = &step;
        frame(step.dt);
        replayStep_ = nullptr;
        if (paced) {
            // A window shows the replay at the speed it was played.
            played += step.dt;
            // The due time is counted from the start of playback, not from the previous frame, so
            // small sleep errors do not add up. After a slow frame the due time may already have
            // passed, and the sleep returns at once until playback has caught up.
            auto due = clockStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(played));
            std::this_thread::sleep_until(due);
        }
    }
    replayPlaying_ = false;
    if (window_) window_->feedInput = true;
    // A run that was quit early has not reached the recorded end, so it is not compared and gives
    // 0.
    int status = quit_ ? 0 : checkReplayEnd();
    if (!options_.script.empty() && !quit_) {
        int scriptStatus = runScript();
        // Only a failing script replaces the status, so a difference found at the end of the
        // replay still gives 1 when the script succeeds.
        if (scriptStatus != 0) status = scriptStatus;
    }
    return status;
}

// Returns 0 when the recording has no end or the end matches, and 1 after listing every difference
// on standard error.
int App::checkReplayEnd() {
    if (!replay_->end) return 0;
    const ReplayEnd& end = *replay_->end;
    std::vector<std::string> differences;
    for (const auto& [target, recorded] : end.state) {
        auto now = script_->read(target);
        if (!now || *now != recorded)
            differences.push_back(target + "=" + now.value_or("(unknown)") + ", recorded " +
                                  recorded);
    }
    const auto store = snapshotStore(*store_);
    // The maps point into the two lists, which must stay unchanged while they are used. Looking
    // values up by key makes the order of the lists irrelevant.
    std::map<std::string, const StoredValue*> nowByKey, thenByKey;
    for (const auto& v : store)
        nowByKey[v.key] = &v;
    for (const auto& v : end.store)
        thenByKey[v.key] = &v;
    for (const auto& [key, then] : thenByKey) {
        auto it = nowByKey.find(key);
        if (it == nowByKey.end()) {
            differences.push_back("store:" + key + " absent, recorded " + storedValueText(*then));
        } else if (!(*it->second == *then)) {
            differences.push_back("store:" + key + " " + storedValueText(*it->second) +
                                  ", recorded " + storedValueText(*then));
        }
    }
    // The loop above has dealt with every recorded key, so this one reports only keys that exist
    // now and did not then.
    for (const auto& [key, now] : nowByKey) {
        if (thenByKey.count(key) == 0)
            differences.push_back("store:" + key + " " + storedValueText(*now) +
                                  ", absent in the recording");
    }
    if (differences.empty()) {
        logger("app")->info("replay: {} frames; the end matches the recording", end.frames);
        return 0;
    }
    std::cerr << "replay '" << options_.replay << "': the end differs from the recording:\n";
    for (const auto& d : differences)
        std::cerr << "  " << d << '\n';
    return 1;
}

}  // namespace eng
