/*
 * Checks the UI layer through the calls a test script would use: finding objects by path,
 * clicking, typing, selecting, scrolling, reading texts and dumping the tree. Many tests call
 * Build first, which makes one shared widget tree and stores pointers into it in the fixture; the
 * others make small roots of their own. An action goes in through a path, and the result is read
 * back from the widget, from values its callbacks recorded, or from the dump text. The stored
 * pointers are good just as long as their objects live, so a test that builds again has to destroy
 * the old canvas first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UI.h"
#include "tests/engine/ui/UiFixture.h"

namespace vxc::engine {
namespace {

// Canvas
//   Title            Text with rich tags
//   Popup            CanvasGroup
//     OkButton       Image, Button (counts clicks)
//       Label        Text "OK"
//     Password       InputField (password)
//     Music          Toggle
//   List             ScrollRect over Content (1000 px to scroll vertically)
//     Content
//       Item         Text "A"
//       Item         Text "B"
class UiTest : public UiFixture {
public:
    // Call it with no earlier canvas alive: a second call would add another root named "Canvas"
    // and overwrite the pointers into the first one.
    void Build() {
        canvas = &Make("Canvas");
        Make("Title", canvas).AddComponent<Text>().SetText("<color=#FF0000>Hello</color><br><b>World</b>");
        popup = &Make("Popup", canvas);
        group = &popup->AddComponent<CanvasGroup>();
        okObject = &Make("OkButton", popup);
        okObject->AddComponent<Image>().SetSprite("button_green");
        ok = &okObject->AddComponent<Button>();
        // The count lives in the fixture, not in the button, so it outlives the tree and has to be
        // set back to zero by a test that builds more than once.
        ok->onClick.Subscribe([this] { ++clicks; });
        Make("Label", okObject).AddComponent<Text>().SetText("OK");
        password = &Make("Password", popup).AddComponent<InputField>();
        password->SetContentType(InputContentType::Password);
        music = &Make("Music", popup).AddComponent<Toggle>();
        GameObject& list = Make("List", canvas);
        list.rectTransform()->SetSizeDelta({100, 100});
        scroll = &list.AddComponent<ScrollRect>();
        GameObject& content = Make("Content", &list);
        // A viewport 100 high over content 1100 high leaves 1000 px of travel, so 100 px of
        // scrolling changes the normalized position by 0.1.
        content.rectTransform()->SetSizeDelta({100, 1100});
        scroll->SetContent(Ref<GameObject>(content));
        scroll->SetHorizontal(false);
        // The two items share one name on purpose: a path has to tell them apart by index.
        Make("Item", &content).AddComponent<Text>().SetText("A");
        Make("Item", &content).AddComponent<Text>().SetText("B");
    }

    GameObject* canvas = nullptr;
    GameObject* popup = nullptr;
    CanvasGroup* group = nullptr;
    GameObject* okObject = nullptr;
    Button* ok = nullptr;
    InputField* password = nullptr;
    Toggle* music = nullptr;
    ScrollRect* scroll = nullptr;
    int clicks = 0;
};

TEST_F(UiTest, ClickActsOnlyWhereThePlayerCouldPress) {
    struct Case {
        const char* name;
        // Runs on a freshly built tree, just before the two clicks are tried.
        std::function<void(UiTest&)> change;
        bool uiClicks;      // UI::Click, a tap through the pointer
        bool directClicks;  // Button::Click
    };
    // The two expectations differ in one row. A group that blocks no raycasts can't be hit by the
    // pointer, so the tap fails, while Button::Click takes no pointer and still works.
    const std::vector<Case> cases = {
        {"operable", [](UiTest&) {}, true, true},
        {"not interactable", [](UiTest& t) { t.ok->SetInteractable(false); }, false, false},
        {"component disabled", [](UiTest& t) { t.ok->SetEnabled(false); }, false, false},
        {"object inactive", [](UiTest& t) { t.okObject->SetActive(false); }, false, false},
        {"parent inactive", [](UiTest& t) { t.popup->SetActive(false); }, false, false},
        {"group not interactable", [](UiTest& t) { t.group->SetInteractable(false); }, false, false},
        {"group blocks no raycasts", [](UiTest& t) { t.group->SetBlocksRaycasts(false); }, false, true},
        {"disabled group does not count",
         [](UiTest& t) {
             // The group forbids interaction first and is then disabled itself; a disabled group
             // has no say, so both kinds of click succeed.
             t.group->SetInteractable(false);
             t.group->SetEnabled(false);
         },
         true, true},
        {"inner group ignores the outer one",
         [](UiTest& t) {
             // The popup's group still forbids interaction, but the new group on the button cuts
             // it off from the groups above, and by itself allows clicks.
             t.group->SetInteractable(false);
             t.okObject->AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
         },
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        c.change(*this);
        EXPECT_EQ(UI::Click("Canvas/Popup/OkButton"), c.uiClicks) << UI::Dump();
        // Has to be read before ok->Click(), which raises onClick too and would add a second count
        // in the rows where it succeeds.
        EXPECT_EQ(clicks, c.uiClicks ? 1 : 0);
        EXPECT_EQ(ok->Click(), c.directClicks);
        // Destroyed at once, not at the end of a frame, because the next row builds its own
        // "Canvas" and the changes of this row must not carry over.
        Object::DestroyImmediate(canvas);
        clicks = 0;
    }
}

TEST_F(UiTest, ATapOnALabelReachesTheButtonAboveIt) {
    Build();
    // The label has no click handler, so the tap climbs to its parent, which holds the Button.
    EXPECT_TRUE(UI::Click("Canvas/Popup/OkButton/Label"));
    EXPECT_EQ(clicks, 1);
    // Nothing clickable there or above.
    EXPECT_FALSE(UI::Click("Canvas/Title"));
}

TEST_F(UiTest, AButtonMayDestroyItsObjectInsideItsClick) {
    Build();
    // The event being raised belongs to the object destroyed here, so the click has to get through
    // the loss of its own button. After it, ok and okObject dangle and must not be used.
    ok->onClick.Subscribe([this] { Object::DestroyImmediate(okObject); });
    // The result is still true although the button no longer exists when the call returns.
    EXPECT_TRUE(UI::Click("Canvas/Popup/OkButton"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UI::TryFindObject("Canvas/Popup/OkButton"), nullptr);
    // A path that finds nothing throws. A false result is kept for an object that is there but
    // takes no click, as with the title in the test above.
    EXPECT_THROW(UI::Click("Canvas/Popup/OkButton"), UIError);
    // The frames after the destruction must run cleanly too, with nothing left that still refers
    // to the button.
    engine().RunFrames(2);
}

TEST_F(UiTest, PathsNameRepeatedSiblingsByIndex) {
    Build();
    // Without an index the name means the first of the siblings that share it, the same as [0].
    EXPECT_EQ(UI::ReadText("Canvas/List/Content/Item"), "A");
    EXPECT_EQ(UI::ReadText("Canvas/List/Content/Item[0]"), "A");
    EXPECT_EQ(UI::ReadText("Canvas/List/Content/Item[1]"), "B");
    // PathOf adds the index where siblings share a name and leaves it out where the name is
    // unique, so its result can be fed back to FindObject.
    EXPECT_EQ(UI::PathOf(UI::FindObject("Canvas/List/Content/Item[1]")), "Canvas/List/Content/Item[1]");
    EXPECT_EQ(UI::PathOf(*okObject), "Canvas/Popup/OkButton");
    EXPECT_EQ(&UI::Find<Button>(*popup, "OkButton"), ok);
    // Relative to an object, the empty path is that object itself; with no starting object, as in
    // the list below, it finds nothing.
    EXPECT_EQ(&UI::FindObject(*popup, ""), popup);

    // Indices start at zero, so [2] is one past the two items. An empty segment, in the middle or
    // at the end, matches no object.
    for (const char* missing : {"Canvas/List/Content/Item[2]", "Canvas//Popup", "Canvas/", "Nothing", ""}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(UI::TryFindObject(missing), nullptr);
    }
    // The object exists but carries no Toggle: TryFind answers null, and Find below throws.
    EXPECT_EQ(UI::TryFind<Toggle>("Canvas/Popup/OkButton"), nullptr);
    // Written out instead of using EXPECT_THROW because the message is checked too: it has to name
    // the path that was asked for.
    try {
        UI::Find<Toggle>("Canvas/Popup/OkButton");
        FAIL() << "no throw";
    } catch (const UIError& error) {
        std::string what = error.what();
        EXPECT_NE(what.find("Canvas/Popup/OkButton"), std::string::npos) << what;
        EXPECT_NE(what.find("Scene Untitled"), std::string::npos) << what;  // the dump comes along
    }
}

TEST_F(UiTest, ObjectsKeptAcrossScenesAreFoundAfterTheLoadedScenes) {
    GameObject& manager = Make("Overlay");
    // Moves the root out of the active scene, which leaves that scene empty.
    Object::DontDestroyOnLoad(manager);
    Make("Notice", &manager).AddComponent<Text>().SetText("Connection lost");
    EXPECT_EQ(UI::ReadText("Overlay/Notice"), "Connection lost");
    // The comparison is with the whole dump, so a scene with nothing to show gets no heading.
    // Overlay has nothing of its own to show either, yet keeps its line because of the child.
    EXPECT_EQ(UI::Dump(), "Scene (kept across scenes)\n  Overlay\n    Notice | Text \"Connection lost\"\n");
}

TEST_F(UiTest, TextsReadAsThePlainView) {
    Build();
    EXPECT_EQ(UI::ReadText("Canvas/Title"), "Hello\nWorld");
    // The component keeps the text as it was set; the tags are taken out just for reading.
    EXPECT_EQ(UI::Find<Text>("Canvas/Title").text(), "<color=#FF0000>Hello</color><br><b>World</b>");
    EXPECT_EQ(UI::ReadText("Canvas/Popup/OkButton"), "OK");  // the label below
    // Neither the toggle nor anything below it has a text, which is an error and not an empty
    // string.
    EXPECT_THROW(UI::ReadText("Canvas/Popup/Music"), UIError);

    struct Case {
        const char* raw;
        const char* plain;
    };
    // Tag names match in either case and a br becomes a newline. What isn't a complete known tag
    // stays as written: in "<color=>x</color>" the opening tag has no value and remains, while the
    // closing one is removed, giving "<color=>x".
    for (const Case& c : std::vector<Case>{
             {"<color=#FFFFFF>3</color>/10", "3/10"},
             {"<COLOR=red>A</Color><size=40>B</size><i>C</i><b>D</b>", "ABCD"},
             {"line<br>next<BR>last<br/>", "line\nnext\nlast\n"},
             {"1 < 2 and <unknown> stays, a <b unclosed", "1 < 2 and <unknown> stays, a <b unclosed"},
             {"<color=>x</color>", "<color=>x"},
             {"", ""},
         }) {
        EXPECT_EQ(RichText::ToPlain(c.raw), c.plain) << c.raw;
    }

    // With rich text off a label applies no tag: it reads and dumps as written.
    Text& title = UI::Find<Text>("Canvas/Title");
    EXPECT_TRUE(title.richText()) << "on by default";
    title.SetRichText(false);
    EXPECT_EQ(UI::ReadText("Canvas/Title"), "<color=#FF0000>Hello</color><br><b>World</b>");
    EXPECT_NE(UI::Dump().find(R"(Title | Text "<color=#FF0000>Hello</color><br><b>World</b>")"),
              std::string::npos)
        << UI::Dump();
    // Turning it back on restores the plain reading, since the switch never altered the stored
    // text.
    title.SetRichText(true);
    EXPECT_EQ(UI::ReadText("Canvas/Title"), "Hello\nWorld");
}

TEST_F(UiTest, TypingRespectsTheLimitAndReportsEachCharacterThenTheEnd) {
    Build();
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    password->onValueChanged.Subscribe([&](const std::string& text) { changes.push_back(text); });
    password->onEndEdit.Subscribe([&](const std::string& text) { ends.push_back(text); });
    password->SetCharacterLimit(5);

    // Typing counts as done even when the limit cuts it: of the nine characters five are taken,
    // and the other four cause no change event.
    EXPECT_TRUE(UI::Type("Canvas/Popup/Password", "secret123"));
    EXPECT_EQ(password->text(), "secre");
    EXPECT_EQ(changes, (std::vector<std::string>{"s", "se", "sec", "secr", "secre"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"secre"}));
    // A password reads as one star per character, so its length shows but not its content.
    EXPECT_EQ(UI::ReadText("Canvas/Popup/Password"), "*****");
    EXPECT_NE(UI::Dump().find("Password | InputField \"*****\" limit 5"), std::string::npos) << UI::Dump();
    // Searches the whole dump, so the typed text must not turn up at any other place in it.
    EXPECT_EQ(UI::Dump().find("secre"), std::string::npos);

    // Programmatic text is cut to the limit as well.
    password->SetText("abcdefgh");
    EXPECT_EQ(password->text(), "abcde");

    // Emptied so that anything recorded so far, SetText included, can't pass for an event of the
    // refused typing below.
    changes.clear();
    ends.clear();
    password->SetInteractable(false);
    EXPECT_FALSE(UI::Type("Canvas/Popup/Password", "x"));
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(ends.empty());
    // A field that refuses input gives false, but an object without an input field is a mistake in
    // the path and throws.
    EXPECT_THROW(UI::Type("Canvas/Popup/Music", "x"), UIError);
}

TEST_F(UiTest, ContentTypesFilterWhatTypingAccepts) {
    struct Case {
        InputContentType type;
        // Zero means no limit.
        int limit;
        const char* typed;
        const char* text;
        const char* shown;
    };
    // Characters are filtered one at a time, with regard to what is already there. In "-12a-3" the
    // first minus is at the start and stays, the letter goes, and the second minus goes too,
    // leaving "-123". Limits and stars count characters, not bytes: "pässword" cut to 3 is "päs",
    // four bytes in UTF-8 but three stars.
    const std::vector<Case> cases = {
        {InputContentType::Standard, 0, "Hé llo!", "Hé llo!", "Hé llo!"},
        {InputContentType::IntegerNumber, 0, "-12a-3", "-123", "-123"},
        {InputContentType::DecimalNumber, 0, "1.2.3", "1.23", "1.23"},
        {InputContentType::Alphanumeric, 0, "ab_1!é", "ab1", "ab1"},
        {InputContentType::Pin, 0, "12ab34", "1234", "****"},
        {InputContentType::EmailAddress, 0, "a b@c@d.e", "ab@cd.e", "ab@cd.e"},
        {InputContentType::Password, 3, "pässword", "päs", "***"},
        {InputContentType::Standard, 2, "héllo", "hé", "hé"},
    };
    GameObject& root = Make("Form");
    auto& field = Make("Field", &root).AddComponent<InputField>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // One field serves all the rows, so the last row's text has to go before the new limit and
        // type are set; typing then starts from an empty field.
        field.SetText("");
        field.SetCharacterLimit(c.limit);
        field.SetContentType(c.type);
        EXPECT_TRUE(UI::Type("Form/Field", c.typed));
        EXPECT_EQ(field.text(), c.text);
        EXPECT_EQ(UI::ReadText("Form/Field"), c.shown);
    }
}

TEST_F(UiTest, TogglesOfAGroupKeepOneOn) {
    GameObject& root = Make("Tabs");
    auto& group = root.AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    auto add = [&](const char* name) -> Toggle& {
        auto& toggle = Make(name, &root).AddComponent<Toggle>();
        // Joins the group before the subscription, so events holds nothing that joining might
        // report.
        toggle.SetGroup(&group);
        toggle.onValueChanged.Subscribe(
            [&events, name](bool on) { events.push_back(std::string(name) + (on ? " on" : " off")); });
        return toggle;
    };
    Toggle& a = add("A");
    Toggle& b = add("B");

    EXPECT_TRUE(UI::Click("Tabs/A"));
    EXPECT_TRUE(UI::Click("Tabs/B"));
    // The tap is still taken, hence true, but it changes nothing and raises no event.
    EXPECT_TRUE(UI::Click("Tabs/B"));  // stays on: the group needs one
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(b.isOn());
    // Switching to B reports the toggle going off before the one coming on.
    EXPECT_EQ(events, (std::vector<std::string>{"A on", "A off", "B on"}));
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&b}));

    // From here the group may be left with none on, so the same tap that did nothing before now
    // turns B off.
    group.SetAllowSwitchOff(true);
    EXPECT_TRUE(UI::Click("Tabs/B"));
    EXPECT_FALSE(group.AnyTogglesOn());

    a.SetIsOnWithoutNotify(true);
    // The last event is still that of B: turning A on without notice changed the state and
    // recorded nothing.
    EXPECT_EQ(events.back(), "B off");
    EXPECT_EQ(UI::Dump(root), "Tabs\n  A | Toggle on\n  B | Toggle off\n");
}

TEST_F(UiTest, DropdownPicksClampAndShowTheChoice) {
    GameObject& root = Make("Settings");
    auto& dropdown = root.AddComponent<Dropdown>();
    auto& caption = Make("Caption", &root).AddComponent<Text>();
    dropdown.SetCaptionText(Ref<Text>(caption));
    std::vector<int> values;
    dropdown.onValueChanged.Subscribe([&](int v) { values.push_back(v); });

    // -1 stands for no choice, here because there are no options yet.
    EXPECT_EQ(dropdown.value(), -1);
    // Filling the list chooses the first option without a notification.
    dropdown.SetOptions({"Europe", "Asia", "America"});
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_TRUE(UI::Select("Settings", 2));
    // With three options the last valid index is 2. An index beyond it is refused, and the choice
    // stays where it was.
    EXPECT_FALSE(UI::Select("Settings", 3));
    EXPECT_EQ(caption.text(), "America");
    EXPECT_EQ(UI::ReadText("Settings"), "America");
    // The list shrinks beneath the choice: index 2 no longer exists, so the value drops to the new
    // last index, 1, silently.
    dropdown.SetOptions({"Europe", "Asia"});
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_EQ(values, (std::vector<int>{2}));  // only the pick notifies
    dropdown.SetInteractable(false);
    EXPECT_FALSE(UI::Select("Settings", 0));
}

TEST_F(UiTest, ADropdownThatAllowsNothingChosenMakesTheFirstOptionAPickToo) {
    GameObject& root = Make("Regions");
    auto& dropdown = root.AddComponent<Dropdown>();
    auto& caption = Make("Caption", &root).AddComponent<Text>();
    dropdown.SetCaptionText(Ref<Text>(caption));
    // Has to come before the options are set. By default SetOptions would make index 0 the value,
    // and picking it would then be no change.
    dropdown.SetAllowNothingChosen(true);
    std::vector<int> values;
    dropdown.onValueChanged.Subscribe([&](int v) { values.push_back(v); });

    dropdown.SetOptions({"Africa", "Asia"});
    EXPECT_EQ(dropdown.value(), -1) << "new options choose nothing";
    EXPECT_EQ(caption.text(), "");
    EXPECT_TRUE(UI::Select("Regions", 0));
    EXPECT_EQ(values, (std::vector<int>{0})) << "the first option's pick notifies";
    EXPECT_EQ(caption.text(), "Africa");
    // Adding options leaves the choice alone, whereas SetOptions above started with nothing
    // chosen.
    dropdown.AddOptions({"Europe"});
    EXPECT_EQ(dropdown.value(), 0) << "a pick stays";
    dropdown.ClearValue();
    EXPECT_EQ(dropdown.value(), -1);
    EXPECT_EQ(caption.text(), "");
    EXPECT_EQ(values.size(), 1u) << "clearing does not notify";
}

TEST_F(UiTest, DumpShowsWhatTheScreenShows) {
    Build();
    music->SetIsOn(true);
    okObject->GetComponent<Image>()->SetFillAmount(0.25f);
    UI::Type("Canvas/Popup/Password", "pw");
    Make("Hidden", canvas).AddComponent<Text>().SetText("never shown");
    // An inactive object gets no line, although its text isn't empty.
    UI::FindObject("Canvas/Hidden").SetActive(false);
    Make("Empty", canvas);  // nothing to show: no line
    group->SetAlpha(0.5f);

    // A newline inside a text is written as a backslash and an n, so a widget stays on one line.
    // The items carry an index because they share a name. The scroll position is horizontal, then
    // vertical, and a vertical 1.00 is the top of the list.
    EXPECT_EQ(UI::Dump(),
              "Scene Untitled\n"
              "  Canvas\n"
              "    Title | Text \"Hello\\nWorld\"\n"
              "    Popup | CanvasGroup alpha 0.50\n"
              "      OkButton | Image \"button_green\" fill 0.25 | Button\n"
              "        Label | Text \"OK\"\n"
              "      Password | InputField \"**\"\n"
              "      Music | Toggle on\n"
              "    List | ScrollRect 0.00,1.00\n"
              "      Content\n"
              "        Item[0] | Text \"A\"\n"
              "        Item[1] | Text \"B\"\n");

    // Interactable and enabled are the normal states and go unmentioned; the dump adds words when
    // one of them is off.
    ok->SetInteractable(false);
    music->SetEnabled(false);
    EXPECT_NE(UI::Dump().find("OkButton | Image \"button_green\" fill 0.25 | Button not interactable"),
              std::string::npos);
    EXPECT_NE(UI::Dump().find("Music | Toggle on disabled"), std::string::npos);
}

TEST_F(UiTest, WheelAndDragsScrollTheEnclosingList) {
    Build();
    std::vector<float> positions;
    scroll->onValueChanged.Subscribe([&](Vector2 p) { positions.push_back(p.y); });

    // The item handles no wheel, so the event climbs to the list. 100 px down out of 1000 px of
    // travel takes the position from 1.0 to 0.9.
    EXPECT_TRUE(UI::Scroll("Canvas/List/Content/Item[1]", {0, -100}));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.9f);
    // 500 px in five moves of 100 px takes 0.9 down to 0.4. Dragging upwards moves on towards the
    // end of the list, where the position is 0.
    EXPECT_TRUE(UI::Drag("Canvas/List/Content/Item", {30, 500}, 5));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.4f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);  // horizontal scrolling is off
    EXPECT_FALSE(scroll->IsDragging());
    // 5000 px would lead to 0.4 - 5 = -4.6; the position stops at 0 instead.
    UI::Drag("Canvas/List", {0, 5000});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(positions.size(), 7u);  // one wheel step, five drag moves, one clamped move
    // Neither the title nor an object above it scrolls, so nobody takes the event.
    EXPECT_FALSE(UI::Scroll("Canvas/Title", {0, 1}));
}

// Records the pointer events it receives.
class PointerProbe : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler {
public:
    // Names of the events in the order they came. The probe has no click handler, and the test
    // below depends on that for a click nobody takes.
    std::vector<std::string> seen;
    void OnPointerEnter(PointerEventData&) override { seen.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { seen.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { seen.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { seen.push_back("up"); }
};

TEST_F(UiTest, PointerEventsGoToTheNearestEnabledHandler) {
    GameObject& outer = Make("Outer");
    auto& outerProbe = outer.AddComponent<PointerProbe>();
    GameObject& inner = Make("Inner", &outer);
    auto& innerProbe = inner.AddComponent<PointerProbe>();

    for (auto type :
         {PointerEventType::Enter, PointerEventType::Down, PointerEventType::Up, PointerEventType::Exit}) {
        EXPECT_TRUE(UI::Send("Outer/Inner", type));
    }
    EXPECT_EQ(innerProbe.seen, (std::vector<std::string>{"enter", "down", "up", "exit"}));
    // The nearest handler takes the event alone; it isn't passed on to the parent as well.
    EXPECT_TRUE(outerProbe.seen.empty());

    // A disabled handler is passed over as if it were not there, so the next one up gets the
    // event.
    innerProbe.SetEnabled(false);
    EXPECT_TRUE(UI::Send("Outer/Inner", PointerEventType::Down));
    EXPECT_EQ(outerProbe.seen, (std::vector<std::string>{"down"}));
    EXPECT_FALSE(UI::Send("Outer/Inner", PointerEventType::Click));  // nobody handles clicks
}

TEST_F(UiTest, PolledInputStaysAsSetUntilReset) {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetAxis(Input::MOUSE_SCROLL_WHEEL), 0.0f);
    Input::SetTouches({Touch{0, {10, 20}, {0, 5}, TouchPhase::Moved}});
    Input::SetAxis(Input::MOUSE_SCROLL_WHEEL, 0.1f);
    // Frames don't use up polled input: the touch neither ends nor changes its phase, and the axis
    // keeps its value, until a test sets them anew or resets.
    engine().RunFrames(3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // One touch is set, so index 1 is out of range and throws instead of returning a blank touch.
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    EXPECT_EQ(Input::GetAxis(Input::MOUSE_SCROLL_WHEEL), 0.1f);
    Input::Reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetAxis(Input::MOUSE_SCROLL_WHEEL), 0.0f);
}

}  // namespace
}  // namespace vxc::engine
