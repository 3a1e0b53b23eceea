// The match result popup read as the player reads it: sound, heading, result line, egg or
// healing block, the task carousel slid by its buttons, and what closing it leaves behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/SurrenderPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Templates.h"
#include "engine/ui/AudioLog.h"
#include "engine/ui/UI.h"
#include "tests/core/match/MatchTestSupport.h"
#include "tests/core/state/StateFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

// The trailing slash lets a child's name be appended directly. Being a char array, it needs a
// std::string around it before a literal can be added, but not before a std::string argument.
constexpr char POPUP[] = "Canvas/Spawn/SurrenderPopup/";

// The canvas is set up once for each test, and Open then takes a result through storage into the
// popup. Checks read texts, sizes and sounds from the scene and not from the popup's own fields.
class SurrenderPopupTest : public StateFixture {
protected:
    SurrenderPopupTest() {
        ScreenTemplates::Register();
        SurrenderPopup::RegisterTemplate();
        // This provides the "Canvas/Spawn" object that Open places the popup under, so it has to
        // exist first.
        engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME);
        // The log is shared, so it is emptied here to leave only the sounds made after this point.
        engine::AudioLog::Clear();
        engine().RunFrame();
    }

    SurrenderPopup& Open(const MatchResultData& result) {
        // The popup is handed no result; it reads the stored one, so storing must come before
        // Init. A copy is stored, which leaves the test's own object untouched. The id "m1" goes
        // with it and is asked for again after closing.
        Storage().PlayerData->SetMatchResultData(std::make_shared<MatchResultData>(result), "m1");
        auto* object =
            engine::Templates::Instantiate(SurrenderPopup::TEMPLATE_NAME, &UI::FindObject("Canvas/Spawn"));
        auto& popup = *object->GetComponent<SurrenderPopup>();
        popup.Init();
        engine().RunFrame();
        return popup;
    }
    static std::string Read(const std::string& child) { return UI::ReadText(POPUP + child); }
    // This is the component's stored string, so colour tags are part of the comparison. The
    // reference is valid while the popup exists.
    static const std::string& Raw(const std::string& child) {
        return UI::Find<engine::Text>(POPUP + child).text();
    }
    static float Height() {
        // sizeDelta belongs to RectTransform, hence the cast. As a reference cast it throws if the
        // frame has a plain transform, so a wrong layout fails the test loudly.
        return dynamic_cast<engine::RectTransform&>(UI::FindObject(std::string(POPUP) + "Frame").transform())
            .sizeDelta()
            .y;
    }
    static std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        for (const auto& entry : engine::AudioLog::Entries()) clips.push_back(entry.clip);
        return clips;
    }
    static TaskData Task(const std::string& title) {
        TaskData task;
        task.Title = title;
        return task;
    }
};

TEST_F(SurrenderPopupTest, AWinWithPointsABetAndAnEgg) {
    MatchResultData result;
    result.Won = true;
    result.Points = "25";
    result.BAPoints = "12";
    result.BetWon = true;
    result.BetWonAmount = 100;
    // emplace creates the optional egg, and its presence is what brings up the egg block and the
    // large frame.
    result.Egg.emplace().Alien.Name = "Yomamma";
    Open(result);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"SFXEndWin"});
    EXPECT_EQ(Read("HeadingText"), "VICTORY");
    EXPECT_EQ(Height(), SurrenderPopup::FRAME_HEIGHT_LARGE);
    // The parts are joined with " & " in a fixed order, BA points, points, then bet coins, and one
    // colour tag surrounds the whole line.
    EXPECT_EQ(Raw("PointsText"), "<color=#FFEB04>12BA PTS & 25PTS & 100 COINS</color>");
    EXPECT_EQ(Raw("AdditionalInfo/HealingTimeText"), "YOU\u00B4VE FOUND <color=#FFEB04>YOMAMMA EGG</color>");
    auto& icon = UI::Find<engine::Image>(std::string(POPUP) + "AdditionalInfo/AlienIcon");
    EXPECT_EQ(icon.sprite(), "egg_yomamma");
    // An egg has no material set, unlike the alien waiting to heal, which is drawn in greyscale.
    EXPECT_EQ(icon.material(), "") << "in colour";
}

TEST_F(SurrenderPopupTest, TheWayTheMatchEndedChoosesTheSoundTheTextsAndTheBlock) {
    struct Row {
        std::string name;
        MatchResultData result;
        std::string sound;
        float height;
        std::string points;
        std::string healing;  // empty: the block is hidden
    };
    // Won stays unset here, so this is a loss. The next two results copy it and change only the
    // revive time: "0s" and an empty text must both hide the block even though an alien is
    // present.
    MatchResultData healing;
    healing.Points = "-8";
    healing.Alien.emplace().Name = "Grunt";
    healing.Revive = "5m 30s";
    MatchResultData noRevive = healing;
    noRevive.Revive = "0s";
    MatchResultData emptyRevive = healing;
    emptyRevive.Revive = "";
    MatchResultData surrendered;
    surrendered.Won = true;
    surrendered.Surrender = true;
    // Points arrive as text. One that is not a number is left out, so the line keeps its colour
    // tag with nothing inside it.
    surrendered.Points = "not a number";
    MatchResultData iSurrendered;
    // Surrender alone does not say who gave up. With Won set it was the opponent; without it, as
    // here, it was the player.
    iSurrendered.Surrender = true;
    const std::vector<Row> rows = {
        {"a loss with an alien to heal", healing, "SFXEndLoss", SurrenderPopup::FRAME_HEIGHT_LARGE,
         "<color=#FF0000>-8PTS</color>", "GRUNT NEEDS 5m 30s TO HEAL"},
        {"no revive time", noRevive, "SFXEndLoss", SurrenderPopup::FRAME_HEIGHT_SMALL,
         "<color=#FF0000>-8PTS</color>", ""},
        {"an empty revive time", emptyRevive, "SFXEndLoss", SurrenderPopup::FRAME_HEIGHT_SMALL,
         "<color=#FF0000>-8PTS</color>", ""},
        {"the opponent surrendered", surrendered, "SFXEndWin", SurrenderPopup::FRAME_HEIGHT_SMALL,
         "<color=#FFEB04></color>", ""},
        {"the player surrendered", iSurrendered, "SFXEndLoss", SurrenderPopup::FRAME_HEIGHT_SMALL,
         "<color=#FF0000></color>", ""},
    };
    const auto info = ExitCombatPopupInfo::Load();
    using Reason = GlobalConstants::ExitCombatPopupReason;
    // These are matched to the rows by index, so a new row needs its reason at the same position.
    const std::vector<Reason> reasons = {Reason::OPPONENT_WON, Reason::OPPONENT_WON, Reason::OPPONENT_WON,
                                         Reason::OPPONENT_SURRENDERED, Reason::CHALLENGER_SURRENDERED};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        // Each row expects exactly one sound, so those of the row before must be cleared.
        engine::AudioLog::Clear();
        auto& popup = Open(row.result);
        EXPECT_EQ(Sounds(), std::vector<std::string>{row.sound});
        // Expected wording comes from the same loaded descriptions, so editing a text does not
        // break the test but choosing the wrong reason does.
        EXPECT_EQ(Read("HeadingText"), info.GetDescription(reasons[i]).headingText());
        EXPECT_EQ(Read("InfoText"), info.GetDescription(reasons[i]).infoText());
        EXPECT_EQ(Height(), row.height);
        EXPECT_EQ(Raw("PointsText"), row.points);
        EXPECT_EQ(UI::FindObject(std::string(POPUP) + "AdditionalInfo").activeSelf(), !row.healing.empty());
        if (!row.healing.empty()) {
            EXPECT_EQ(Raw("AdditionalInfo/HealingTimeText"), row.healing);
            EXPECT_EQ(UI::Find<engine::Image>(std::string(POPUP) + "AdditionalInfo/AlienIcon").material(),
                      SurrenderPopup::GRAYSCALE_MATERIAL);
        }
        // The next row opens a popup at the same path, so this one must be gone at once and not at
        // the end of a frame.
        engine::Object::DestroyImmediate(&popup.gameObject());
    }
}

TEST_F(SurrenderPopupTest, TheTaskCarouselSlidesOneRowAtATime) {
    MatchResultData result;
    result.Won = true;
    // Each of the three lists gives one task, so the strip should hold three rows, starting with
    // the match-related one.
    result.MatchRelatedTasks = std::vector<TaskData>{Task("win a match")};
    result.MatchUnrelatedTasks = std::vector<TaskData>{Task("hatch an egg")};
    result.FinalTask = std::vector<TaskData>{Task("all done")};
    auto& popup = Open(result);
    popup.Init();  // a second opener: nothing is repeated
    engine().RunFrame();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"SFXEndWin"});

    auto& strip =
        dynamic_cast<engine::RectTransform&>(UI::FindObject(std::string(POPUP) + "Tasks/Strip").transform());
    // Init has run twice by now, and a repeated fill would show up here as six rows.
    ASSERT_EQ(UI::FindObject(std::string(POPUP) + "Tasks/Strip").childCount(), 3);
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        auto& row = UI::FindObject(std::string(POPUP) + "Tasks/Strip").GetChild(i);
        xs.push_back(dynamic_cast<engine::RectTransform&>(row.transform()).anchoredPosition().x);
    }
    // Rows are 600 wide and placed by their centres: 300, 300 + 600 = 900, 900 + 600 = 1500. The
    // strip is then 3 * 600 = 1800 wide.
    EXPECT_EQ(xs, (std::vector<float>{300, 900, 1500}));
    EXPECT_EQ(strip.sizeDelta().x, 1800);
    EXPECT_EQ(UI::ReadText(std::string(POPUP) + "Tasks/Strip/SurrenderPopupTask/TaskName"), "WIN A MATCH");

    const std::string next = std::string(POPUP) + "Tasks/NextButton";
    ASSERT_TRUE(UI::Click(next));
    engine().RunFor(0.2);
    // The first slide is 0.2 s old. If this click counted, the strip would end at -1200 and not at
    // -600.
    UI::Click(next);  // during the slide: ignored
    engine().RunFor(0.4);
    EXPECT_EQ(strip.anchoredPosition().x, -600);
    UI::Click(next);
    engine().RunFor(0.6);
    EXPECT_EQ(strip.anchoredPosition().x, -1200);
    // The last of three rows sits at -(3 - 1) * 600 = -1200, so another step must leave the strip
    // there and not wrap round.
    UI::Click(next);  // past the last row
    engine().RunFor(0.6);
    EXPECT_EQ(strip.anchoredPosition().x, -1200);
    // Going back adds one row width: -1200 + 600 = -600.
    UI::Click(std::string(POPUP) + "Tasks/PreviousButton");
    engine().RunFor(0.6);
    EXPECT_EQ(strip.anchoredPosition().x, -600);
}

TEST_F(SurrenderPopupTest, ClosingEmptiesTheStoredResultAndDropsTheCloseListeners) {
    MatchResultData result;
    result.Surrender = true;
    auto& popup = Open(result);
    int closed = 0;
    popup.CloseButton->onClick.Subscribe([&] { ++closed; });
    std::vector<bool> surrenders;
    // Subscribing after Open keeps the storing of the result itself out of the list. A null result
    // is recorded as false. Declared after the vector it writes to, the subscription is also
    // destroyed before it.
    engine::Subscription watch(
        DataEvents::OnMatchResultDataChanged,
        [&](const std::shared_ptr<MatchResultData>& r) { surrenders.push_back(r && r->Surrender); });
    ASSERT_TRUE(UI::Click(std::string(POPUP) + "CloseButton"));
    EXPECT_EQ(closed, 1);
    // No frame has run since the click, so the popup can still be called. This second close must
    // not announce another change, which is why a single false is expected below.
    popup.Close();
    engine().RunFrame();
    EXPECT_EQ(surrenders, std::vector<bool>{false});
    // Closing stores an empty result in place of the old one, so the getter still gives an object
    // to read, and the surrender is no longer reported for "m1".
    EXPECT_FALSE(Storage().PlayerData->GetMatchResultData()->Surrender);
    EXPECT_FALSE(Storage().PlayerData->HasSurrenderResultOf("m1"));
    EXPECT_EQ(UI::TryFindObject("Canvas/Spawn/SurrenderPopup"), nullptr);
}

}  // namespace
}  // namespace vxc::testing
