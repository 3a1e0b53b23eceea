/*
 * Turns the stored match result into the popup's sound, texts, colour, size and picture, and
 * builds the templates for the popup and its task rows. Init copies the result and passes it
 * through the SetUp methods, which share only the widgets and _hexColor. HasEgg and HasAlien
 * decide together whether the large layout, a picture and the extra line appear. On disable the
 * stored result is replaced by an empty one, so the next popup needs a new result stored first.
 */
#include "combat/SurrenderPopup.h"

#include <charconv>

#include "core/assets/IconStorage.h"
#include "core/audio/AudioManager.h"
#include "core/common/Helpers.h"
#include "core/common/TimeUtils.h"
#include "core/state/LocalDataStorage.h"
#include "core/widgets/DailyTask.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

using Reason = GlobalConstants::ExitCombatPopupReason;

// A whole number, or 0 for a text that is none.
int WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and accepts no plus sign, and ptr must reach the end: "12" gives
    // 12, "-3" gives -3, "12x" and "+5" give 0. A number too large for int also gives 0.
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end ? value : 0;
}

// Works on its own copy, so the names in the match result keep their case.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

engine::Text& AddText(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent, true).AddComponent<engine::Text>();
}

engine::Button& AddButton(engine::GameObject& parent, const char* name, const char* label) {
    auto& object = engine::GameObject::Create(name, &parent, true);
    object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    AddText(object, "Label").SetText(label);
    return button;
}

}  // namespace

void SurrenderPopup::SetWidgets(const Widgets& widgets) { _widgets = widgets; }

// Call this before Init: the colour is turned into text there, and later changes do not recolour
// what is shown.
void SurrenderPopup::SetColors(engine::Color colorWon, engine::Color colorLost) {
    _colorWon = colorWon;
    _colorLost = colorLost;
}

void SurrenderPopup::Init() {
    if (_initialized) return;
    _initialized = true;
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    const auto& stored = storage && storage->PlayerData ? storage->PlayerData->GetMatchResultData() : nullptr;
    // A copy keeps the rest of Init independent of the stored object, and a missing result falls
    // back to a default one.
    const MatchResultData result = stored ? *stored : MatchResultData{};

    if (AudioManager* audio = AudioManager::Instance()) {
        // The match music has to end first, or it would play on under the result sound.
        if (audio->IsPlaying(SoundType::MusicMatch)) audio->Stop(SoundType::MusicMatch);
        audio->Play(result.Won ? SoundType::SFXEndWin : SoundType::SFXEndLoss);
    }
    Reason reason = result.Won ? Reason::CHALLENGER_WON : Reason::OPPONENT_WON;
    // A surrender replaces the plain reason and is named after the side that gave up: a win by
    // surrender means the opponent surrendered.
    if (result.Surrender) reason = result.Won ? Reason::OPPONENT_SURRENDERED : Reason::CHALLENGER_SURRENDERED;
    SetMainTexts(reason);
    if (_widgets.popupTasks) _widgets.popupTasks->Init(result);
    SetUpSize(!(HasEgg(result) || HasAlien(result)));
    // The colour must be set before SetUpTexts, which writes _hexColor into its strings.
    SetColor(result);
    SetUpImage(result);
    SetUpTexts(result);
}

void SurrenderPopup::SetMainTexts(GlobalConstants::ExitCombatPopupReason exitCombatPopupReason) {
    ExitCombatPopupTexts texts;
    try {
        // If loading or the lookup throws, texts keeps its default state and both fields are still
        // written from it, replacing any earlier wording.
        texts = ExitCombatPopupInfo::Load().GetDescription(exitCombatPopupReason);
    } catch (const std::exception& error) {
        // The texts are designer data; without them the popup still shows the result.
        engine::Debug::LogError(std::string("[SurrenderPopup] SetMainTexts: ") + error.what());
    }
    if (_widgets.headingTextField) _widgets.headingTextField->SetText(texts.headingText());
    if (_widgets.infoTextField) _widgets.infoTextField->SetText(texts.infoText());
}

// An egg needs a win and HasAlien needs a loss, so at most one of them is true and callers may
// test them in either order.
bool SurrenderPopup::HasEgg(const MatchResultData& matchResultData) {
    return matchResultData.Won && matchResultData.Egg.has_value();
}

// An alien whose revive time does not come out above zero seconds needs no healing, so the popup
// stays small.
bool SurrenderPopup::HasAlien(const MatchResultData& matchResultData) {
    return !matchResultData.Won && matchResultData.Alien.has_value() &&
           TimeUtils::ParseTimeStringToSeconds(matchResultData.Revive) > 0;
}

// Only the height is chosen here. The width is read from the frame before anything is resized, so
// the template's 700 is kept and given to the root too; without a frame it is 0.
void SurrenderPopup::SetUpSize(bool small) {
    if (_widgets.additionalInfoObject) _widgets.additionalInfoObject->SetActive(!small);
    const float height = small ? FRAME_HEIGHT_SMALL : FRAME_HEIGHT_LARGE;
    const float width = _widgets.frame ? _widgets.frame->sizeDelta().x : 0.0f;
    if (_widgets.rectTransform) _widgets.rectTransform->SetSizeDelta({width, height});
    if (_widgets.frame) _widgets.frame->SetSizeDelta({width, height});
}

// With the default colours a win gives the hex digits for 255, 235 and 4 (ff, eb, 04), and a loss
// gives those for pure red.
void SurrenderPopup::SetColor(const MatchResultData& matchResultData) {
    // Six digits: the alpha is dropped.
    _hexColor = Helpers::ToHexString(matchResultData.Won ? _colorWon : _colorLost).substr(0, 6);
}

void SurrenderPopup::SetUpImage(const MatchResultData& matchResultData) {
    if (!_widgets.alienIcon) return;
    std::optional<Sprite> picture;
    std::string material;
    if (HasEgg(matchResultData)) {
        // Egg pictures are stored under the alien's name with "_egg" added.
        picture =
            IconStorage::Instance()->GetIcon(matchResultData.Egg->Alien.Name + "_egg", SpriteSize::Default);
        material = DEFAULT_MATERIAL;
    } else if (HasAlien(matchResultData)) {
        picture = IconStorage::Instance()->GetIcon(matchResultData.Alien->Name, SpriteSize::Default);
        material = GRAYSCALE_MATERIAL;
    } else {
        // With neither egg nor alien the image is left untouched; SetUpSize has already switched
        // off its parent in the template.
        return;
    }
    // A picture missing from the storage leaves it empty.
    _widgets.alienIcon->SetSprite(picture ? picture->Name : "");
    _widgets.alienIcon->SetMaterial(material);
}

// Zero or unreadable points drop out of the line. BAPoints "3", Points "12" and a won bet of 50
// give "3BA PTS & 12PTS & 50 COINS", while "12" alone gives "12PTS" with no separator.
void SurrenderPopup::SetUpTexts(const MatchResultData& matchResultData) {
    const int arenaPoints = WholeNumber(matchResultData.BAPoints);
    const int points = WholeNumber(matchResultData.Points);
    const std::string arenaPart = arenaPoints != 0 ? std::to_string(arenaPoints) + BA_POINTS_TEXT : "";
    const std::string pointsPart = points != 0 ? std::to_string(points) + POINTS_TEXT : "";
    const std::string separator = !arenaPart.empty() && !pointsPart.empty() ? " & " : "";
    const std::string betPart = matchResultData.BetWon && matchResultData.BetWonAmount > 0
                                    ? " & " + std::to_string(matchResultData.BetWonAmount) + COINS_TEXT
                                    : "";
    if (_widgets.pointsLostText) {
        _widgets.pointsLostText->SetText("<color=#" + _hexColor + ">" + arenaPart + separator + pointsPart +
                                         betPart + "</color>");
    }
    if (!_widgets.healingTimeText) return;
    if (HasAlien(matchResultData)) {
        _widgets.healingTimeText->SetText(Upper(matchResultData.Alien->Name) + ALIEN_HEAL_TEXT_ONE +
                                          matchResultData.Revive + ALIEN_HEAL_TEXT_TWO);
    } else if (HasEgg(matchResultData)) {
        // The first constant is wrapped in std::string because two character pointers cannot be
        // added. The colour covers just the alien's name and " EGG".
        _widgets.healingTimeText->SetText(std::string(EGG_RECIEVED_TEXT_ONE) + "<color=#" + _hexColor + ">" +
                                          Upper(matchResultData.Egg->Alien.Name) + EGG_RECIEVED_TEXT_TWO +
                                          "</color>");
    }
}

void SurrenderPopup::OnDisable() {
    // This removes the opener's listener as well, so whoever enables the same popup again has to
    // wire the button again.
    if (CloseButton) CloseButton->onClick.Clear();
    if (LocalDataStorage* storage = LocalDataStorage::Instance(); storage && storage->PlayerData) {
        storage->PlayerData->SetMatchResultData(std::make_shared<MatchResultData>());
    }
}

// Both templates are needed: the carousel is given just the row template's name and looks it up
// when Init creates the rows. CloseButton is created here without a listener.
void SurrenderPopup::RegisterTemplate() {
    engine::Templates::Register(
        TASK_ROW_TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
            auto& row = engine::GameObject::Create(TASK_ROW_TEMPLATE_NAME, &holder, true);
            auto& task = row.AddComponent<DailyTask>();
            task.SetTexts(&AddText(row, "TaskName"), &AddText(row, "TaskCompletion"),
                          &AddText(row, "TaskReward"));
            auto& done = engine::GameObject::Create("Completed", &row, true).AddComponent<engine::Image>();
            task.SetTaskCompletedImage(&done);
            task.SetCompletedColor(engine::Color{0, 1, 0.53f, 1});
            return row;
        });
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<SurrenderPopup>();
        Widgets widgets;
        auto& frame = engine::GameObject::Create("Frame", &root, true);
        widgets.frame = dynamic_cast<engine::RectTransform*>(&frame.transform());
        // SetUpSize later takes its width from this value, so a different popup width is set here.
        if (widgets.frame) widgets.frame->SetSizeDelta({700, FRAME_HEIGHT_SMALL});
        widgets.rectTransform = dynamic_cast<engine::RectTransform*>(&root.transform());
        widgets.background =
            &engine::GameObject::Create("Background", &root, true).AddComponent<engine::Image>();
        widgets.headingTextField = &AddText(root, "HeadingText");
        widgets.infoTextField = &AddText(root, "InfoText");
        widgets.pointsLostText = &AddText(root, "PointsText");
        // The picture and the healing text are children of this object, so switching it off in
        // SetUpSize hides both.
        auto& additional = engine::GameObject::Create("AdditionalInfo", &root, true);
        widgets.additionalInfoObject = &additional;
        widgets.alienIcon =
            &engine::GameObject::Create("AlienIcon", &additional, true).AddComponent<engine::Image>();
        widgets.healingTimeText = &AddText(additional, "HealingTimeText");
        auto& tasks = engine::GameObject::Create("Tasks", &root, true);
        auto& carousel = tasks.AddComponent<SurrenderPopupTasks>();
        auto& strip = engine::GameObject::Create("Strip", &tasks, true);
        carousel.SetUp(TASK_ROW_TEMPLATE_NAME, dynamic_cast<engine::RectTransform*>(&strip.transform()),
                       &AddButton(tasks, "NextButton", ">"), &AddButton(tasks, "PreviousButton", "<"));
        widgets.popupTasks = &carousel;
        popup.SetWidgets(widgets);
        popup.CloseButton = &AddButton(root, "CloseButton", "CLOSE");
        return root;
    });
}

}  // namespace vxc
