/*
 * Plays a random walk over the screen: a turn collects the offers, picks one, operates it through
 * the StepRunner, prints the step and its pause as script lines, and lets the pause pass. Then
 * come the guard's logged fault, the widgets left off and the stuck detector, in that order, and
 * the first fault found ends the loop. One generator makes the choices, so the number and order of
 * its draws decide what a seed plays: one draw more or less changes the steps after it. What was
 * reached, operated or usable gathers in sets that last the whole run.
 */
#include "player/Monkey.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "player/MonkeyGuard.h"
#include "player/StepRunner.h"
#include "player/StuckDetector.h"

namespace vxc::player {

namespace {

constexpr char EMAIL[] = "{email}";
constexpr char USERNAME[] = "{username}";
constexpr char PASSWORD[] = "{password}";
constexpr char CODE[] = "{code}";
constexpr char WRONG_CODE[] = "000000";
// What acting on a widget that the screen offered may take; it is there, so it acts at once.
constexpr double ACTION_SECONDS = 2;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The text of this run's account that a field of that name asks for; "" when none does.
std::string Fitting(const std::string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    // The order of the tests settles names that match twice: "EmailCodeInput" gets {email},
    // "UserPassword" gets {password}.
    const std::string name = Lower(path.substr(path.rfind('/') + 1));
    if (name.find("mail") != std::string::npos) return EMAIL;
    if (name.find("pass") != std::string::npos) return PASSWORD;
    if (name.find("code") != std::string::npos) return CODE;
    if (name.find("user") != std::string::npos || name.find("name") != std::string::npos) return USERNAME;
    return "";
}

// The offer a step operated; "" for a tap or a wait.
std::string KeyOf(const Step& step) {
    // Goes through Offer::Key, as the collected offers do, so that a step and the offer it came
    // from give the same text.
    switch (step.kind) {
        case StepKind::Press:
            return Offer{Offer::Kind::Press, step.path}.Key();
        case StepKind::Type:
            return Offer{Offer::Kind::Type, step.path}.Key();
        case StepKind::Choose:
            return Offer{Offer::Kind::Choose, step.path}.Key();
        case StepKind::Scroll:
            return Offer{Offer::Kind::Scroll, step.path}.Key();
        default:
            return "";
    }
}

}  // namespace

std::string CommentLines(const std::string& text) {
    std::string lines;
    std::size_t at = 0;
    // A final newline adds no empty comment: "a\nb\n" gives "# a\n# b\n". A blank line in between
    // still becomes "# ", and an empty text gives no line at all.
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines += "# " + text.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return lines;
}

const std::vector<std::string>& Monkey::Texts() {
    // The non-ASCII literal is split after \x9C because a hex escape swallows the hex digits that
    // follow it, here the "be" of "ber".
    static const std::vector<std::string> texts = {
        "",
        EMAIL,
        USERNAME,
        PASSWORD,
        CODE,
        WRONG_CODE,
        std::string(300, 'W'),
        "\xC3\x9C" "ber na\xC3\xAFve \xE5\x90\x8D\xE5\x89\x8D \xF0\x9F\x91\xBE",  // "Über naïve 名前 👾"
        "<b>bold</b> <color=#ff0000>red</color><br><size=80>big</size>",
    };
    return texts;
}

Monkey::Monkey(StepRunner& runner, std::ostream& out, MonkeyOptions options, HasValue hasValue)
    : _runner(runner), _out(out), _options(options), _hasValue(std::move(hasValue)), _random(options.seed) {}

std::string Monkey::PickText(const std::string& path) {
    // {code} is a choice only while the callback reports a value for it; without a callback it is
    // left out.
    auto available = [this](const std::string& text) { return text != CODE || (_hasValue && _hasValue("code")); };
    // Half of the time the text the field asks for, so that a form can be passed at all.
    const std::string fitting = Fitting(path);
    // The coin is drawn only for a field with a fitting text, and before the text is known to be
    // available. Swapping these tests would change the draws, and with them the run of a seed.
    if (!fitting.empty() && _random.Chance(1, 2) && available(fitting)) return fitting;
    std::vector<const std::string*> choices;
    for (const std::string& text : Texts())
        if (available(text)) choices.push_back(&text);
    // Leaving out {code} still leaves eight texts, so the range is never empty. The pointers stay
    // valid because Texts() is a static list.
    return *choices[_random.Below(static_cast<std::uint32_t>(choices.size()))];
}

Step Monkey::Pick(const std::vector<Offer>& offers) {
    Step step;
    step.timeoutSeconds = ACTION_SECONDS;
    // Half of the time something not operated before in this run, so that the run goes on
    // to new screens instead of circling the first ones.
    std::vector<const Offer*> fresh;
    // Keys are compared without sibling indexes: once "press List/Row[0]" was operated, "press
    // List/Row[1]" is no longer fresh either, so a long list does not hold the run back.
    for (const Offer& offer : offers)
        if (!_operated.count(ScreenOffer::Unindexed(offer.Key()))) fresh.push_back(&offer);
    const Offer* picked = nullptr;
    if (!fresh.empty() && _random.Chance(1, 2)) {
        picked = fresh[_random.Below(static_cast<std::uint32_t>(fresh.size()))];
    } else {
        // The number after the last offer stands for the tap: with 3 offers the draw is 0 to 3,
        // and 3 taps. Without offers 0 is the only draw, so the step is a tap and no offer is
        // indexed.
        const auto chosen = _random.Below(static_cast<std::uint32_t>(offers.size()) + 1);
        if (chosen == offers.size()) {
            step.kind = StepKind::Tap;
            return step;
        }
        picked = &offers[chosen];
    }
    const Offer& offer = *picked;
    step.path = offer.path;
    switch (offer.kind) {
        case Offer::Kind::Press:
            step.kind = StepKind::Press;
            break;
        case Offer::Kind::Type:
            step.kind = StepKind::Type;
            step.text = PickText(offer.path);
            break;
        case Offer::Kind::Choose:
            step.kind = StepKind::Choose;
            step.index = static_cast<int>(_random.Below(static_cast<std::uint32_t>(offer.options)));
            break;
        case Offer::Kind::Scroll:
            step.kind = StepKind::Scroll;
            step.dy = _random.Chance(1, 2) ? 1.0f : -1.0f;
            break;
    }
    return step;
}

void Monkey::Operated(const Step& step) {
    if (std::string key = KeyOf(step); !key.empty()) _operated.insert(ScreenOffer::Unindexed(key));
}

void Monkey::Pause(double seconds, const std::function<void()>& beat) {
    const double end = engine::Time::realtimeSinceStartup() + seconds;
    // The condition feeds the watchdog each time it is checked, so a long pause does not look like
    // a hang. The limit is a second longer than the pause, which leaves the clock to end it.
    _runner.RunFramesUntil(
        [&] {
            beat();
            return engine::Time::realtimeSinceStartup() >= end;
        },
        seconds + 1);
}

// Times how long a widget has been off without a break. _offSince is rebuilt from what is off now,
// so a widget that came back on or left the screen starts afresh. With a longest wait of 30 s, one
// first seen off at 10 s is noted at the first look after 40 s.
void Monkey::WatchLeftOff(double now, const std::vector<Offer>& offers) {
    for (const Offer& offer : offers) _usable.insert(offer.path);
    std::map<std::string, double> still;
    for (const std::string& path : ScreenOffer::ShownOff()) {
        // A widget that was never offered in this run is passed over: being off from the start is
        // not a button left off.
        if (!_usable.count(path)) continue;
        auto found = _offSince.find(path);
        const double since = found == _offSince.end() ? now : found->second;
        still[path] = since;
        if (now - since > _options.longestWaitSeconds) _leftOff.insert(ScreenOffer::Unindexed(path));
    }
    _offSince = std::move(still);
}

void Monkey::PrintScreen(const std::string& title) {
    _out << "# " << title << "; the screen shows:\n" << CommentLines(engine::UI::Dump());
}

int Monkey::Run() {
    MonkeyGuard guard(_options.hangSeconds);
    StuckDetector stuck(_options.longestWaitSeconds);
    auto beat = [&guard] { guard.Beat(); };
    _out << fmt::format("# vxc --monkey {} --steps {}: every line that is not a comment is a step; this output plays "
                        "again with vxc --data-dir \"$(mktemp -d)\" --play FILE\n",
                        _options.seed, _options.steps)
         << std::flush;
    engine::Engine& engine = engine::Engine::Current();
    std::string fault;
    for (_made = 0; _made < _options.steps && !engine.HasQuit() && fault.empty();) {
        guard.Beat();
        const std::vector<Offer> offers = ScreenOffer::Collect(_options.covers);
        for (std::string& screen : ScreenOffer::ScreensOf(offers)) _screens.insert(std::move(screen));
        // Noted before the step as well, because the step itself may turn the widget off, and the
        // collection after it would then miss that it was usable.
        for (const Offer& offer : offers) _usable.insert(offer.path);
        const Step step = Pick(offers);
        Step wait;
        wait.kind = StepKind::Pause;
        wait.timeoutSeconds = _random.Between(_options.minPauseMillis, _options.maxPauseMillis) / 1000.0;
        bool acted = false;
        try {
            acted = _runner.RunStep(step);
            guard.Beat();
            // A step that could not be operated counts too, so a screen where nothing works still
            // uses up the steps.
            ++_made;
            // A step that failed is printed as a comment, but its pause stays a script line, so a
            // replay keeps the timing. The flush matters: a report of the guard ends the process
            // with _exit, which leaves buffered output unwritten.
            _out << (acted ? "" : "# ") << Describe(step) << (acted ? "" : ": could not be operated") << "\n"
                 << Describe(wait) << "\n"
                 << std::flush;
            Pause(wait.timeoutSeconds, beat);
        } catch (const std::exception& e) {
            fault = std::string("an exception left the frame loop: ") + e.what();
            break;
        }
        // The text is made ready here, on the main thread, because a signal handler cannot build
        // it when the crash comes.
        guard.SetScreen(CommentLines(engine::UI::Dump()));
        if (std::string logged = guard.TakeFault(); !logged.empty()) {
            fault = "a fault reached the top: " + logged;
            break;
        }
        const std::vector<Offer> after = ScreenOffer::Collect(_options.covers);
        WatchLeftOff(engine::Time::realtimeSinceStartup(), after);
        std::vector<std::string> offered;
        for (const Offer& offer : after) offered.push_back(offer.Key());
        // A step that failed is neither remembered as operated nor shown to the stuck detector as
        // an action.
        const std::string done = acted ? KeyOf(step) : "";
        if (acted) Operated(step);
        if (auto why = stuck.Observe(engine::Time::realtimeSinceStartup(), ScreenOffer::Signature(), offered, done))
            fault = *why;
    }
    if (!fault.empty()) PrintScreen("FAULT: " + fault);
    _out << fmt::format("# the monkey made {} steps (seed {}) and reached {} screens:\n", _made, _options.seed,
                        _screens.size());
    for (const std::string& screen : _screens) _out << "#   " << screen << "\n";
    if (!_leftOff.empty())
        _out << fmt::format("# noticed: showing turned off for longer than {:g} s after they could be operated:\n",
                            _options.longestWaitSeconds);
    for (const std::string& path : _leftOff) _out << "#   " << path << "\n";
    _out << std::flush;
    return fault.empty() ? 0 : 1;
}

}  // namespace vxc::player
