/*
 * Records what a recorder asks the window to do, in public fields that a test presets and reads
 * back. When given a journal, each call also appends one short entry to it. The journal pointer is
 * shared with a FakeIpcLink, so one list holds the steps of both sides in call order. With a null
 * pointer the notes are skipped.
 */
#pragma once

#include <string>
#include <vector>

#include "recorder/core/ConnectionView.h"

namespace recorder {

// Keeps what the window would show. Every call is also noted in the journal
// it shares with the fake link, so tests can check the order of the steps.
class FakeConnectionView : public ConnectionView {
  public:
    explicit FakeConnectionView(std::vector<std::string>* journal = nullptr) : journal_(journal) {}

    // Keeps the question text and returns whatever the test put in answerYes beforehand, so the
    // answer must be set before the call that asks.
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        Note("ask");
        return answerYes;
    }
    void ShowStatus(const std::string& text) override {
        status = text;
        Note("status " + text);
    }
    void ShowMemoLines(const common::Lines& lines) override {
        memo = lines;
        Note("memo replaced");
    }
    void AppendMemoLine(const std::string& line) override {
        memo.push_back(line);
        Note("memo line");
    }
    void SetTimerActive(bool active) override {
        timerActive = active;
        Note(active ? "timer on" : "timer off");
    }
    // Only the preset flag is returned, with no journal entry, so checking it never shows up in
    // the recorded order.
    bool AutoRegOn() override { return autoReg; }
    void PlayRegistrationSound() override {
        ++sounds;
        Note("sound");
    }
    void ShowError(const common::RuntimeError& error) override {
        errors.push_back(error.what());
        Note(std::string("error ") + error.what());
    }

    bool answerYes = false;
    bool autoReg = false;
    std::vector<std::string> questions;
    std::string status;
    common::Lines memo;
    bool timerActive = false;
    int sounds = 0;
    std::vector<std::string> errors;

  private:
    void Note(const std::string& what) {
        if (journal_) journal_->push_back(what);
    }
    std::vector<std::string>* journal_;
};

}  // namespace recorder
