/*
 * Checks how a chosen language travels from a button through the stored "language" preference to
 * the texts and fonts on screen. Most tests build a small settings canvas over a fixture word
 * table, where the expected strings can be written out. The later ones load the real
 * languageScreen scene and take the expected strings from the parser, so edits to the shipped
 * table do not break them. Labels fill themselves when they start, which takes an active object
 * and a frame; hence the frame calls between opening a page and reading it.
 */
#include <gtest/gtest.h>

#include "core/Langauge_Buttons.h"
#include "core/Language_Name.h"
#include "core/Languages_Canvas_Script.h"
#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "core/UI_text_localization.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "support/LevelWorld.h"
#include "ui/joystick_tap_setting.h"

using namespace tv;

namespace {

// Points the engine at the fixture's word table instead of the shipped one. The column order
// matters, since the language buttons are matched to it by index.
EngineOptions fixture() {
  EngineOptions o;
  o.assetDir = std::string(TOVIKA_FIXTURE_DIR) + "/localization/good";  // EN, TR, TH, DE, AR
  return o;
}

// Has to differ from kThaiFont and kArialFont, or the font checks could not tell a restored scene
// font from a substituted one.
const char* kSceneFont = "DejaVu Sans";

// A settings canvas with its language page, built the way the scene does.
struct SettingsWorld {
  // The engine is declared ahead of the pointers below, which refer to objects created in it and
  // are not owned by this struct.
  Engine e{fixture()};
  GameObject* canvas = nullptr;
  GameObject* settingPage = nullptr;
  GameObject* languagePage = nullptr;
  Languages_Canvas_Script* pages = nullptr;
  Langauge_Buttons* buttons = nullptr;
  std::vector<GameObject*> buttonObjs;
  UI_text_localization* title = nullptr;
  UI_text_localization* hidden = nullptr;
  UI_text_localization* locked = nullptr;
  Language_Name* current = nullptr;
  joystick_tap_setting* control = nullptr;

  GameObject* uiObject(const std::string& name, GameObject* parent) {
    GameObject* go = e.createObject(name, &parent->transform());
    go->addComponent<RectTransform>();
    return go;
  }
  UI_text_localization* label(const std::string& name, GameObject* parent, int row) {
    GameObject* go = uiObject(name, parent);
    go->addComponent<Text>()->font = kSceneFont;
    auto* l = go->addComponent<UI_text_localization>();
    // The row picks the label's line in the word table, and the language picks the column.
    l->manualNumberRow = row;
    return l;
  }

  explicit SettingsWorld(int buttonCount = 6, const std::string& language = "EN") {
    UiService::install(e);
    e.prefs().setString("language", language);
    canvas = e.createObject("SettingsCanvas");
    // The canvas is assembled while inactive and switched on at the end, so the scripts find their
    // references and rows filled in when they wake.
    canvas->setActive(false);
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    settingPage = uiObject("settingPage", canvas);
    languagePage = uiObject("languagePage", canvas);
    languagePage->setActive(false);

    title = label("title", settingPage, 1);
    GameObject* sub = uiObject("subPanel", settingPage);
    hidden = label("hiddenLabel", sub, 0);
    // The panel stays off when the canvas goes on, so its label does not start with the others.
    sub->setActive(false);
    locked = label("lockedEntry", settingPage, 6);
    // An unlockable entry shows dashes and a disabled button until Game_Completed is stored as 1.
    // The button is added so that both effects can be checked.
    locked->unlockables = true;
    locked->gameObject()->addComponent<Button>();

    GameObject* name = uiObject("languageName", settingPage);
    name->addComponent<Text>()->font = kSceneFont;
    current = name->addComponent<Language_Name>();

    GameObject* controlObj = uiObject("controlMode", settingPage);
    controlObj->addComponent<Button>();
    uiObject("label", controlObj)->addComponent<Text>();
    control = controlObj->addComponent<joystick_tap_setting>();

    pages = canvas->addComponent<Languages_Canvas_Script>();
    pages->settingCanvas = settingPage;
    pages->languageCanvas = languagePage;
    pages->languageNameScript = current;
    pages->joystick_script = control;
    GameObject* open = uiObject("openLanguages", settingPage);
    pages->languagePageButton = open->addComponent<Button>();
    GameObject* back = uiObject("back", languagePage);
    pages->settingPageButton = back->addComponent<Button>();
    buttons = canvas->addComponent<Langauge_Buttons>();
    // The default of six buttons is one more than the fixture has languages, which leaves a spare.
    for (int i = 0; i < buttonCount; ++i) {
      GameObject* b = uiObject("button" + std::to_string(i), languagePage);
      b->addComponent<Image>();
      b->addComponent<Button>();
      uiObject("text", b)->addComponent<Text>();
      buttonObjs.push_back(b);
      buttons->languageButtons_obj.push_back(b);
    }
    canvas->setActive(true);
    // One frame lets the scripts on the visible page start; without it the labels would still hold
    // no translated text.
    e.frame(1.0f / 60.0f);
  }

  Text* textOf(Component* c) { return c->gameObject()->getComponent<Text>(); }
  // The argument true includes inactive objects, needed because the language page is hidden at
  // first.
  Text* buttonText(int i) { return buttonObjs[static_cast<size_t>(i)]->getComponentInChildren<Text>(true); }
  Button* button(int i) { return buttonObjs[static_cast<size_t>(i)]->getComponent<Button>(); }
};

}  // namespace

TEST(LanguageScreen, ButtonsFollowTheWordTableColumnsAndExtrasAreHidden) {
  SettingsWorld w(6);
  const std::vector<std::string> codes{"EN", "TR", "TH", "DE", "AR"};
  const std::vector<std::string> names{"English", "Türkçe", "ไทย", "Deutsch", "العربية"};
  EXPECT_EQ(w.buttons->language_codes, codes);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w.buttonObjs[static_cast<size_t>(i)]->name, codes[static_cast<size_t>(i)] + "_button");
    EXPECT_EQ(w.buttonText(i)->text, names[static_cast<size_t>(i)]);
    EXPECT_TRUE(w.buttonObjs[static_cast<size_t>(i)]->activeSelf());
  }
  // The Thai name needs its own font even though the chosen language is English, as the names are
  // shown side by side in their own scripts.
  EXPECT_EQ(w.buttonText(2)->font, UI_text_localization::kThaiFont);
  EXPECT_NE(w.buttonText(1)->font, UI_text_localization::kThaiFont);
  // A sixth button has no language: it is hidden rather than left dead on the page.
  EXPECT_FALSE(w.buttonObjs[5]->activeSelf());
  EXPECT_TRUE(w.e.log().contains("no language for button 5"));

  // The buttons answer once their page is open.
  w.pages->SwitchCanvas("language");
  // Button 3 stands for column 3 of the table, counted from 0, which is DE. Pressing it stores
  // that code.
  w.button(3)->press();
  EXPECT_EQ(w.e.prefs().getString("language"), "DE");
  w.button(1)->press();
  EXPECT_EQ(w.e.prefs().getString("language"), "TR");
}

TEST(LanguageScreen, ChoosingALanguageRelabelsEveryTextOfTheScene) {
  SettingsWorld w;
  EXPECT_EQ(w.textOf(w.title)->text, "STRASSE");
  // English labels are shown in capitals, while the same name on its button reads English.
  EXPECT_EQ(w.textOf(w.current)->text, "ENGLISH");
  EXPECT_EQ(w.textOf(w.locked)->text, "- - - -");
  EXPECT_EQ(w.control->textComp->text, "TAP TO MOVE");

  w.pages->SelectLanguage("TR");
  EXPECT_EQ(w.e.prefs().getString("language"), "TR");
  EXPECT_EQ(w.textOf(w.title)->text, "istanbul ılık");  // Turkish keeps its casing
  EXPECT_EQ(w.textOf(w.current)->text, "Türkçe");
  EXPECT_EQ(w.control->textComp->text, "dokunarak ilerle");
  EXPECT_EQ(w.textOf(w.locked)->text, "- - - -");  // still locked
  EXPECT_FALSE(w.locked->getComponent<Button>()->interactable);

  // A label on a hidden panel was never started: it fills itself when it first shows.
  w.hidden->gameObject()->transform().parent()->gameObject()->setActive(true);
  // The label was switched on a moment ago and needs this frame to start. It then reads the stored
  // TR, although it missed the relabelling.
  w.e.frame(1.0f / 60.0f);
  EXPECT_EQ(w.textOf(w.hidden)->text, "Türkçe");

  // The stick row follows the saved control mode.
  w.e.prefs().setInt("joystick", 1);
  // Storing the two values changes nothing on screen by itself; the SelectLanguage call that
  // follows makes the control row and the locked entry read them again.
  w.e.prefs().setInt("Game_Completed", 1);
  w.pages->SelectLanguage("TH");
  EXPECT_EQ(w.control->textComp->text, "จอยสติ๊ก");
  EXPECT_EQ(w.textOf(w.locked)->text, "ERROR");  // unlocked: its row shows (the fixture has no Thai for it)
  EXPECT_TRUE(w.locked->getComponent<Button>()->interactable);
}

// One world runs through the cases in order, so a font left over from the previous language would
// show up. The lower-case th must not count as Thai, and the current-language label uses Arial for
// TH where ordinary labels use the Thai font.
TEST(LanguageScreen, FontsFollowTheExactCode) {
  SettingsWorld w;
  struct Case {
    std::string lang, labelFont, nameFont;
  };
  for (const Case& c : {
           Case{"EN", kSceneFont, kSceneFont},
           Case{"TH", UI_text_localization::kThaiFont, UI_text_localization::kArialFont},
           Case{"th", UI_text_localization::kArialFont, UI_text_localization::kArialFont},
           Case{"TR", UI_text_localization::kArialFont, UI_text_localization::kArialFont},
           Case{"EN", kSceneFont, kSceneFont},  // and back: the scene's own font returns
       }) {
    w.pages->SelectLanguage(c.lang);
    EXPECT_EQ(w.textOf(w.title)->font, c.labelFont) << c.lang;
    EXPECT_EQ(w.textOf(w.current)->font, c.nameFont) << c.lang;
  }
}

TEST(LanguageScreen, ReenabledLabelKeepsTheScenesEnglishFont) {
  SettingsWorld w;
  w.title->UpdateOnEnable = true;
  w.pages->SelectLanguage("TH");
  // The label is switched off and on while it wears the Thai font. If that second capture replaced
  // the remembered scene font, going back to English would show the Thai one.
  w.title->gameObject()->setActive(false);
  w.title->gameObject()->setActive(true);  // captures the font again
  w.pages->SelectLanguage("EN");
  EXPECT_EQ(w.textOf(w.title)->font, kSceneFont);
}

TEST(LanguageScreen, SwitchCanvasShowsOnePageAndRelabels) {
  SettingsWorld w;
  // The preference is written directly, without SelectLanguage, so the new text on the title
  // proves that SwitchCanvas relabels too. The title sits on the page that has just been hidden
  // and is updated all the same.
  w.e.prefs().setString("language", "TR");
  w.pages->SwitchCanvas("language");
  EXPECT_FALSE(w.settingPage->activeSelf());
  EXPECT_TRUE(w.languagePage->activeSelf());
  EXPECT_EQ(w.textOf(w.title)->text, "istanbul ılık");
  w.pages->SwitchCanvas("setting");
  EXPECT_TRUE(w.settingPage->activeSelf());
  EXPECT_FALSE(w.languagePage->activeSelf());
  // The page buttons do the same.
  w.pages->languagePageButton->press();
  EXPECT_TRUE(w.languagePage->activeSelf());
  w.pages->settingPageButton->press();
  EXPECT_TRUE(w.settingPage->activeSelf());
  EXPECT_FALSE(w.languagePage->activeSelf());
  // An unknown page name leaves both pages as they were, so the screen cannot end up empty.
  w.pages->SwitchCanvas("credits");
  EXPECT_TRUE(w.settingPage->activeSelf());
  EXPECT_FALSE(w.languagePage->activeSelf());
}

TEST(LanguageScreen, ALabelBeforeItsStartShowsNothing) {
  Engine e{fixture()};
  e.prefs().setString("language", "EN");
  GameObject* go = e.createObject("label");
  go->addComponent<RectTransform>();
  Text* t = go->addComponent<Text>();
  t->text = "as in the scene";
  auto* l = go->addComponent<UI_text_localization>();
  // Called before the label has started, the method must leave the scene's text alone. The frame
  // below starts the label, and then it translates itself.
  l->SetStringToLanguage();
  EXPECT_EQ(t->text, "as in the scene");
  e.frame(1.0f / 60.0f);
  EXPECT_TRUE(l->initialized);
  EXPECT_EQ(t->text, "ENGLISH");
}

TEST(LanguageScreen, TheShippedPageOffersEveryLanguageAndRelabelsItsScene) {
  Engine e;
  UiService::install(e);
  e.prefs().setString("language", "EN");
  // The build list is loaded first, and the scene is then loaded by its name.
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene("languageScreen");
  e.frame(1.0f / 60.0f);
  // A complaint in the log that names the scene would mean that something in it failed to bind.
  EXPECT_FALSE(e.log().contains("scene languageScreen")) << "the scene binds cleanly";

  auto* buttons = e.findObjectOfType<Langauge_Buttons>();
  ASSERT_NE(buttons, nullptr);
  // Equal counts matter both ways: a spare button would be hidden, and a language without a button
  // could not be chosen.
  ASSERT_EQ(buttons->languageButtons_obj.size(), buttons->language_codes.size());
  for (auto& b : buttons->languageButtons_obj) EXPECT_TRUE(b->activeSelf()) << b->name;

  auto* pages = e.findObjectOfType<Languages_Canvas_Script>();
  ASSERT_NE(pages, nullptr);
  // Each round picks a language, opens the settings page to read the labels, and returns to the
  // language page so that the next button can be pressed.
  for (const std::string& code : buttons->language_codes) {
    // The path relies on the buttons having been renamed after their codes, as in DE_button.
    e.find("LanguageSettings/LanguagePage/Buttons/" + code + "_button")->getComponent<Button>()->press();
    EXPECT_EQ(e.prefs().getString("language"), code);
    pages->settingPageButton->press();  // back to the settings page, which starts its labels once
    e.frame(1.0f / 60.0f);
    for (UI_text_localization* l : e.findObjectsOfType<UI_text_localization>(true)) {
      // A label that has not started still shows the scene's own text, so there is nothing to
      // compare yet.
      if (!l->initialized) continue;
      // Game_Completed is not set in this test, so unlockable entries must show dashes in every
      // language.
      const std::string want = l->unlockables ? "- - - -"
                                              : LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI,
                                                                                             l->manualNumberRow, code);
      EXPECT_EQ(l->textComp->text, want) << code << " " << l->gameObject()->name;
    }
    EXPECT_EQ(pages->languageNameScript->textComp->text,
              LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 0, code));
    pages->languagePageButton->press();
    e.frame(1.0f / 60.0f);
  }
}

TEST(LanguageScreen, AStoredCodeTheTablesDoNotKnowReadsAsEnglishUntilAChoiceStoresAnother) {
  Engine e;
  UiService::install(e);
  // A code without a column in the table must read as English on screen while the stored value
  // stays as it is.
  e.prefs().setString("language", "XX");
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene("languageScreen");
  e.frame(1.0f / 60.0f);
  auto* pages = e.findObjectOfType<Languages_Canvas_Script>();
  ASSERT_NE(pages, nullptr);
  pages->settingPageButton->press();  // the settings page, with the current-language label
  e.frame(1.0f / 60.0f);
  // Takes the expected text from the same table as the labels, with the column fixed to EN.
  auto english = [](int row) {
    return LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, row, "EN");
  };
  int localized = 0;
  for (UI_text_localization* l : e.findObjectsOfType<UI_text_localization>(true)) {
    if (!l->initialized || l->unlockables) continue;
    ++localized;
    EXPECT_EQ(l->textComp->text, english(l->manualNumberRow)) << l->gameObject()->name;
  }
  // Guards the loop above: with no started label it would have checked nothing and still passed.
  EXPECT_GT(localized, 0);
  ASSERT_TRUE(pages->languageNameScript && pages->languageNameScript->textComp);
  EXPECT_EQ(pages->languageNameScript->textComp->text, english(0));
  EXPECT_EQ(e.prefs().getString("language"), "XX");  // read as English, not rewritten
  pages->languagePageButton->press();
  e.frame(1.0f / 60.0f);
  tv::GameObject* de = e.find("LanguageSettings/LanguagePage/Buttons/DE_button");
  ASSERT_TRUE(de);
  de->getComponent<Button>()->press();
  // A real choice overwrites the unknown code, and the label for the current language follows at
  // once.
  EXPECT_EQ(e.prefs().getString("language"), "DE");
  EXPECT_EQ(pages->languageNameScript->textComp->text,
            LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 0, "DE"));
}

TEST(LanguageScreen, OpenedDirectlyOnAFreshDataFolderItReadsAsAfterANormalStart) {
  tv::test::LevelWorld w;
  tv::Preferences& p = w.e().prefs();
  p.setInt("lowPowerMode", 0);  // kept as stored: only the menu's own start lowers it
  p.setInt("DoorTerminal", 1);  // left over from a hack
  ASSERT_TRUE(w.e().scenes().loadBuildList());
  // The hook is told which scene comes first by its build index, since its work depends on that
  // scene.
  const int index = w.e().scenes().buildIndexOf("languageScreen");
  // Has to run before the scene loads, because the labels read the stored language as they start.
  PrefKeys::BeforeFirstScene(w.e(), index);  // what the launcher does before its first scene
  w.e().scenes().loadScene(index);
  w.frames(3);
  EXPECT_EQ(p.getString("language"), "EN");
  EXPECT_EQ(p.getString("name"), "UNKNOWN");
  // The stored 1 must be gone: a door hacked in an earlier session does not stay hacked. The
  // lowPowerMode value below has to survive the same call.
  EXPECT_EQ(p.getInt("DoorTerminal"), 0);
  EXPECT_EQ(p.getInt("deviceResSet"), 1);
  EXPECT_EQ(p.getInt("lowPowerMode"), 0);
  int localized = 0;
  for (UI_text_localization* l : w.e().findObjectsOfType<UI_text_localization>(true)) {
    if (!l->initialized || l->unlockables) continue;
    ++localized;
    EXPECT_EQ(l->textComp->text,
              LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, l->manualNumberRow, "EN"))
        << l->gameObject()->name;
    // ERROR is what a label shows when its row has no text for the language. The comparison above
    // would accept it on both sides, so it is ruled out separately.
    EXPECT_NE(l->textComp->text, "ERROR") << l->gameObject()->name;
  }
  EXPECT_GT(localized, 0);

  // The start menu writes its defaults itself: the hook leaves a fresh folder alone for it.
  tv::test::LevelWorld fresh;
  ASSERT_TRUE(fresh.e().scenes().loadBuildList());
  // The same hook on a fresh folder, this time with the start menu as the first scene, must not
  // fill in a language.
  PrefKeys::BeforeFirstScene(fresh.e(), fresh.e().scenes().buildIndexOf("startMenu"));
  EXPECT_EQ(fresh.e().prefs().getString("language"), "");
}
