#pragma once
// Monkey: the random player. Each step it picks, by a generator seeded with the run's seed, one
// thing the screen offers (ScreenOffer) or a tap on the screen, operates it through the
// StepRunner as the scripted player would, and lets a random short while pass. Each step is
// printed as a script line, so that the output of a run plays again with --play; what is not a
// step is printed as a "#" comment.
//
// It stops with a failure, printing why and the screen, on a fault that reached the top of a
// task (MonkeyGuard), an exception out of the frame loop, a player stuck on a screen
// (StuckDetector); MonkeyGuard ends the process itself on a crash, a sanitizer's report or a
// hang. At the end it prints how many steps it made and which screens it reached.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "player/ScreenOffer.h"
#include "player/SeededRandom.h"
#include "player/Step.h"

namespace vxc::player {

class StepRunner;

struct MonkeyOptions {
    std::uint32_t seed = 0;
    int steps = 200;
    // The longest the game itself makes the player wait (a request's time-out): longer than
    // that with nothing to operate, or on an unchanging screen whatever is operated, is stuck.
    double longestWaitSeconds = 30;
    // The frame loop not moving for that long is a hang.
    double hangSeconds = 30;
    // The random while after each step, in milliseconds.
    int minPauseMillis = 50;
    int maxPauseMillis = 800;
    // What the game draws over everything before it (see ScreenOffer).
    ScreenOffer::Covers covers;
};

class Monkey {
public:
    // Whether a "{name}" placeholder has a value now (the mailed code comes only after a mail).
    using HasValue = std::function<bool(const std::string& name)>;

    // The texts typed: empty, this run's own account ("{email}", "{username}", "{password}", the
    // mailed "{code}"), a wrong code, a long text, non-ASCII, rich-text tags.
    static const std::vector<std::string>& Texts();

    Monkey(StepRunner& runner, std::ostream& out, MonkeyOptions options, HasValue hasValue = {});

    // Plays the steps; 0 when none found a fault, 1 otherwise.
    int Run();

    // The next step for what the screen offers: half of the time one of the offers not
    // operated before in this run (sibling indexes aside), else one offer or, with the chance
    // of one offer more, a tap. Remembers nothing: Run counts what was operated.
    Step Pick(const std::vector<Offer>& offers);
    // Counts the step as operated, for the next picks.
    void Operated(const Step& step);

    int StepsMade() const { return _made; }
    // The widgets that could be operated, then showed turned off for longer than the longest
    // wait (a button left off after a request); noted, not a fault: a cooldown does the same.
    const std::set<std::string>& LeftOff() const { return _leftOff; }
    const std::set<std::string>& ScreensReached() const { return _screens; }

private:
    std::string PickText(const std::string& path);
    // Runs frames for the while, keeping the watchdog fed.
    void Pause(double seconds, const std::function<void()>& beat);
    void PrintScreen(const std::string& title);
    void WatchLeftOff(double now, const std::vector<Offer>& offers);

    StepRunner& _runner;
    std::ostream& _out;
    MonkeyOptions _options;
    HasValue _hasValue;
    SeededRandom _random;
    int _made = 0;
    std::set<std::string> _screens;
    std::set<std::string> _operated;
    std::set<std::string> _usable;
    std::map<std::string, double> _offSince;
    std::set<std::string> _leftOff;
};

// The screen as comment lines ("# " before each line of the dump), so a run's output stays a script.
std::string CommentLines(const std::string& text);

}  // namespace vxc::player
