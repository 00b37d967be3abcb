/*
 * Shows story files picked from a grid of buttons or stepped through in order. Either way
 * currentFileNumber, counted from 0, selects the text row, the audio log and the unlock flag. An
 * unlocked file shows its text while a routine loads its log; a locked one plays a looping lock
 * drawn in characters. Both write to story_uiText, so a new choice stops the running routines
 * before it starts its own.
 */
#include "story/Data_infoTerminal.h"

#include <cstdio>

#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "core/StreamingAsset_FileLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "ui/InfoStation_Canvas_script.h"
#include "ui/StartMenu_Cam.h"
#include "ui/TextArt.h"

using D = Data_infoTerminal;

TOVIKA_COMPONENT(Data_infoTerminal) {
  r.field("story_uiText", &D::story_uiText);
  r.field("textRect", &D::textRect);
  r.field("ContentRect", &D::ContentRect);
  r.field("regFont", &D::regFont);
  r.field("regFontSize", &D::regFontSize);
  r.field("asciiFont", &D::asciiFont);
  r.field("asciiFontSize", &D::asciiFontSize);
  r.field("imageComp", &D::imageComp);
  r.field("fileNumber_text", &D::fileNumber_text);
  r.field("prevButton", &D::prevButton);
  r.field("nextButton", &D::nextButton);
  r.field("log_data_button_text", &D::log_data_button_text);
  r.field("nextPrevButtonSound", &D::nextPrevButtonSound);
  r.field("log_asource", &D::log_asource);
  r.field("lock_ascii_textFile", &D::lock_ascii_textFile);
  r.field("ascii_textFile", &D::ascii_textFile);
  r.field("asciiFiles", &D::asciiFiles);
  r.field("infoStation_script", &D::infoStation_script);
  r.field("startMenu_Cam_script", &D::startMenu_Cam_script);
  r.method("DataButtonPress", &D::DataButtonPress);
  r.method("SwitchText", &D::SwitchText);
  r.method("BackButton", &D::BackButton);
}

namespace {
constexpr int kLogCaptionRow = 34;
const char* const kAndroidAssets = "!/assets";

// The flip-book's ten runs of frames.
const int kRuns[10][2] = {{0, 75},    {76, 136},  {137, 201}, {202, 274}, {275, 343},
                          {344, 417}, {418, 489}, {490, 562}, {563, 615}, {616, 681}};

std::string language(tv::Engine& e) { return PrefKeys::language.get(e.prefs()); }

std::string dataPath(tv::Engine& e) { return e.resources().assetDir(); }
}  // namespace

// Takes the file index counted from 0. Without a current engine the asset folder part is empty.
std::string Data_infoTerminal::LogAddress(int paragraphNum) {
  tv::Engine* e = tv::Engine::current();
  return "jar:file://" + (e ? dataPath(*e) : std::string()) + kAndroidAssets + "/logs/logs_" +
         std::to_string(paragraphNum) + ".mp3";
}

// Keeps what follows "!/assets" and puts the local streaming folder before it, so
// "/logs/logs_3.mp3" is looked up there. An empty result means the address was refused, and the
// loaders then treat the file as absent.
std::string Data_infoTerminal::LocalStreamingPath(const std::string& address) {
  // Only the package's streaming folder maps, and only to a plain name inside it.
  const size_t at = address.find(kAndroidAssets);
  if (address.rfind("jar:file://", 0) != 0 || at == std::string::npos) return "";
  const std::string rel = address.substr(at + std::string(kAndroidAssets).size());
  if (rel.empty() || rel[0] != '/' || rel.find("..") != std::string::npos) return "";
  return StreamingAsset_FileLoader::StreamingAssetsPath() + rel;
}

// Reads the number in the first pair of brackets: a name ending in "(7)" gives 7. Missing brackets
// or text that is no number give -1, which DataButtonPress() rejects.
int Data_infoTerminal::IndexInName(const std::string& name) {
  const size_t open = name.find('(');
  const size_t close = open == std::string::npos ? std::string::npos : name.find(')', open);
  int n = -1;
  if (close == std::string::npos || !tv::format::parseInt(name.substr(open + 1, close - open - 1), n)) return -1;
  return n;
}

// Counts files from 1, unlike currentFileNumber, which is why callers holding an index add 1.
bool Data_infoTerminal::Unlocked(int fileNumber) const {
  return PrefKeys::fileFolder(fileNumber).get(engine().prefs()) == 1;
}

std::string Data_infoTerminal::ownSceneName() const {
  const tv::Scene* s = gameObject()->scene();
  return s ? s->name : "";
}

void Data_infoTerminal::start() {
  buttons.clear();
  // Child order decides the file: the first child is file 1.
  for (int k = 1; k <= kFiles && k - 1 < transform()->childCount(); ++k) {
    tv::GameObject* b = transform()->child(k - 1)->gameObject();
    // Locked files open too: they show their lock.
    auto* button = b->getComponent<tv::Button>();
    if (button) button->interactable = true;
    tv::Text* caption = nullptr;
    if (b->transform().childCount() > 0) caption = b->transform().child(0)->gameObject()->getComponent<tv::Text>();
    if (Unlocked(k)) {
      if (caption) caption->text = std::to_string(k);
    } else {
      // The button stays interactable, so the disabled look has to be painted on by hand.
      if (auto* img = b->getComponent<tv::Image>(); img && button) img->color = button->colors.disabledColor;
      if (caption) caption->text = "-";
    }
    buttons.push_back(b);
  }
  if (static_cast<int>(buttons.size()) < kFiles)
    engine().log().warn("Data_infoTerminal: " + std::to_string(buttons.size()) + " file buttons instead of 20");
}

void Data_infoTerminal::update() {
  // The scroll content takes the text's height, so a longer story scrolls further; its width is
  // left alone.
  if (ContentRect && textRect) ContentRect->sizeDelta = tv::Vec2(ContentRect->sizeDelta.x, textRect->sizeDelta.y);
}

// Call it after currentFileNumber has changed: index 4 puts " - 5" behind the localized word.
void Data_infoTerminal::ShowLogCaption() {
  tv::Engine& e = engine();
  if (log_data_button_text)
    log_data_button_text->text =
        LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, kLogCaptionRow, language(e)) + " - " +
        std::to_string(currentFileNumber + 1);
}

// The handler gets no argument, so it learns the file from the name of the selected UI object. A
// name without a valid index ends the call before the current file or the panel changes.
void Data_infoTerminal::DataButtonPress() {
  tv::Engine& e = engine();
  if (nextPrevButtonSound) nextPrevButtonSound->play();
  tv::UiService* ui = tv::UiService::of(e);
  tv::GameObject* pressed = ui ? ui->selectedGameObject() : nullptr;
  const int n = pressed ? IndexInName(pressed->name) : -1;
  if (n < 0 || n >= kFiles) {
    e.log().warn("Data_infoTerminal: the pressed button \"" + (pressed ? pressed->name : std::string()) +
                 "\" names no file (n)");
    return;
  }
  currentFileNumber = n;
  if (fileNumber_text) fileNumber_text->text = std::to_string(n + 1);
  if (imageComp) imageComp->setEnabled(false);
  Stop_Log_AudioPlayBack();
  if (Unlocked(n + 1)) {
    // Must come before the text is fetched: ParseTextFile_returnSection() starts the routine that
    // loads the audio log, and stopping routines afterwards would cancel it.
    stopAllRoutines();
    Text_Image_Setting(true);
    const std::string text = ParseTextFile_returnSection(n);
    if (story_uiText) story_uiText->text = text;
  } else {
    // Sets the lock's font and clears the old text; the animation then hides the image that this
    // call enables.
    Text_Image_Setting(false);
    stopAllRoutines();
    startRoutine(LockAsciiAnimation());
  }
  Set_PrevNext_Interactable();
  ShowLogCaption();
  Button_vs_Panel_switch(false);
  // The start menu brings the content into view by moving its camera; Button_vs_Panel_switch()
  // does nothing unless the scene name contains "InfoTerminal".
  if (ownSceneName() == "startMenu" && startMenu_Cam_script) startMenu_Cam_script->MoveToFileContent();
}

void Data_infoTerminal::SwitchText(const std::string& prevNext) {
  if (nextPrevButtonSound) nextPrevButtonSound->play();
  // Any word other than "prev" steps forward. At index 0 "prev" gives -1, which the clamp turns
  // back into 0, so the first file is loaded again.
  currentFileNumber += prevNext == "prev" ? -1 : 1;
  // The buttons are disabled at the ends; a pad or a double press still must not leave the files.
  currentFileNumber = std::clamp(currentFileNumber, 0, kFiles - 1);
  if (fileNumber_text) fileNumber_text->text = std::to_string(currentFileNumber + 1);
  // Needed for the locked case, which fetches no text and so would leave the previous log playing.
  Stop_Log_AudioPlayBack();
  if (Unlocked(currentFileNumber + 1)) {
    CheckText_or_Ascii(currentFileNumber);
  } else {
    stopAllRoutines();
    startRoutine(LockAsciiAnimation());
  }
  Set_PrevNext_Interactable();
  ShowLogCaption();
  // Starts the new file at its top instead of at the old scroll position.
  if (ContentRect) ContentRect->setAnchoredPosition(tv::Vec2(0, 0));
}

void Data_infoTerminal::BackButton() { Button_vs_Panel_switch(true); }

// True slides the overlay to the button grid, false to the file's content.
void Data_infoTerminal::Button_vs_Panel_switch(bool buttons_arg) {
  if (ownSceneName().find("InfoTerminal") == std::string::npos) return;
  InfoStation_Canvas_script* overlay = infoStation_script.get();
  // A canvas set in the scene comes first; failing that, the nearest one among the parents is
  // used.
  if (!overlay) overlay = gameObject()->getComponentInParent<InfoStation_Canvas_script>();
  if (!overlay) return;
  const tv::Vec2 p =
      buttons_arg ? InfoStation_Canvas_script::TabPosition(2) : InfoStation_Canvas_script::FileContentPosition();
  overlay->Coroutine_MoveMovingPart(p.x, p.y);
}

// Stops the lock animation first, since it would otherwise overwrite the story text at its next
// frame.
void Data_infoTerminal::CheckText_or_Ascii(int fileNumber_arg) {
  stopAllRoutines();
  Text_Image_Setting(true);
  const std::string text = ParseTextFile_returnSection(fileNumber_arg);
  if (story_uiText) story_uiText->text = text;
}

// Returns the story text and also restarts the audio: the old log is dropped and a load for the
// new one begins. Calling it just to read text would therefore interrupt playback.
std::string Data_infoTerminal::ParseTextFile_returnSection(int paragraphNum) {
  tv::Engine& e = engine();
  const std::string text =
      LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::Story, paragraphNum, language(e)) + "\n\n";
  Stop_Log_AudioPlayBack();
  if (log_asource) log_asource->setTime(0);
  // Without this a slower, earlier load could finish last and put the wrong log on the source.
  if (clipRoutine_) stopRoutine(clipRoutine_);
  clipRoutine_ = startRoutine(Load_Clip_StreamingAssets(paragraphNum));
  return text;
}

// Silences the source but does not cancel a load in progress; callers stop the routines for that.
void Data_infoTerminal::Stop_Log_AudioPlayBack() {
  if (!log_asource) return;
  log_asource->clip = nullptr;
  log_asource->stop();
}

// Only the two ends block a direction; locked files can still be stepped onto.
void Data_infoTerminal::Set_PrevNext_Interactable() {
  if (prevButton) prevButton->interactable = currentFileNumber > 0;
  if (nextButton) nextButton->interactable = currentFileNumber < kFiles - 1;
}

// Switches the shared text field between story and character-art layout and empties it, so the
// caller must set the text afterwards.
void Data_infoTerminal::Text_Image_Setting(bool is_text_arg) {
  tv::Text* t = story_uiText.get();
  if (t) {
    t->text.clear();
    if (is_text_arg) {
      t->lineSpacing = 1;
      // Arabic reads from right to left, so its text is aligned to the right edge.
      t->alignment =
          tv::format::toLower(language(engine())) == "ar" ? tv::TextAnchor::UpperRight : tv::TextAnchor::UpperLeft;
      t->font = regFont;
      t->fontSize = regFontSize;
    } else {
      t->lineSpacing = 0.5f;
      t->alignment = tv::TextAnchor::UpperCenter;
      t->font = asciiFont;
      t->fontSize = asciiFontSize;
    }
  }
  if (imageComp) imageComp->setEnabled(!is_text_arg);
}

// Has no end of its own once frames are found; it runs until the routines are stopped. It sets the
// complete text style itself, with a fixed size of 11.
tv::Routine Data_infoTerminal::LockAsciiAnimation() {
  tv::Engine& e = engine();
  if (tv::Text* t = story_uiText.get()) {
    t->lineSpacing = 0.5f;
    t->alignment = tv::TextAnchor::UpperCenter;
    t->font = asciiFont;
    t->fontSize = 11;
    t->text.clear();
  }
  if (imageComp) imageComp->setEnabled(false);
  // The frames are separated by '<', which therefore cannot appear inside a drawing.
  const std::vector<std::string> frames =
      tv::format::split(e.resources().loadText(lock_ascii_textFile).value_or(""), '<');
  // Covers both an empty list, for which the modulo below would divide by zero, and a single blank
  // frame.
  if (frames.empty() || (frames.size() == 1 && frames[0].empty())) {
    e.log().warn("Data_infoTerminal: no lock frames in \"" + lock_ascii_textFile + "\"");
    co_return;
  }
  for (size_t i = 0;; i = (i + 1) % frames.size()) {
    if (story_uiText) story_uiText->text = frames[i];
    // Real time, so the lock keeps moving while the game's time is stopped.
    co_await tv::wait::realSeconds(0.1f);
  }
}

tv::Routine Data_infoTerminal::Load_Clip_StreamingAssets(int paragraphNum) {
  tv::Engine& e = engine();
  const std::string address = LogAddress(paragraphNum);
  // The request lands a frame later at the earliest; a newer choice stops this routine first.
  co_await tv::wait::nextFrame();
  const std::string path = LocalStreamingPath(address);
  std::shared_ptr<tv::AudioClip> clip = path.empty() ? nullptr : tv::AudioClip::loadFile(path, &e.log());
  if (!clip) {
    e.log().warn("Data_infoTerminal: no audio log at " + address);
    co_return;
  }
  // Tested after the wait, because the source may have gone in the meantime.
  if (!log_asource) co_return;
  log_asource->clip = clip;
  log_asource->play();
}

// Returns one '<'-separated frame by its index from 0, or empty text for an index outside the
// file.
std::string Data_infoTerminal::ParseAsciiFile_returnImage(int number) {
  const std::vector<std::string> frames =
      tv::format::split(engine().resources().loadText(ascii_textFile).value_or(""), '<');
  if (number < 0 || number >= static_cast<int>(frames.size())) return "";
  return frames[number];
}

std::string Data_infoTerminal::ConvertImageToASCII(const tv::Texture& t) const {
  return textart::Convert(t, 150, 15000);
}

tv::Routine Data_infoTerminal::Iterate_AsciiFile(int fileNumber) {
  if (fileNumber < 0 || fileNumber >= static_cast<int>(asciiFiles.size())) co_return;
  const std::vector<std::string> frames =
      tv::format::split(engine().resources().loadText(asciiFiles[fileNumber]).value_or(""), '<');
  for (size_t i = 0; !frames.empty(); i = (i + 1) % frames.size()) co_await tv::wait::realSeconds(0.05f);
}

// Loads a whole run of numbered pictures first, with "LOADING" on show, then plays them until the
// routine is stopped. An index outside 0 to 9 plays the first run.
tv::Routine Data_infoTerminal::IterateImages(int arrayIndex) {
  tv::Engine& e = engine();
  if (tv::Text* t = story_uiText.get()) {
    t->text = "LOADING";
    t->font = regFont;
    t->fontSize = 30;
  }
  if (imageComp) imageComp->setEnabled(false);
  const int run = arrayIndex >= 0 && arrayIndex < 10 ? arrayIndex : 0;
  std::vector<std::shared_ptr<tv::Sprite>> sprites;
  // Both ends belong to the run: the first one covers 000 to 075, 76 pictures. A picture that
  // fails to load is left out, and the flip-book gets shorter.
  for (int f = kRuns[run][0]; f <= kRuns[run][1]; ++f) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d", f);
    const std::string address = "jar:file://" + dataPath(e) + kAndroidAssets + "/story_images/" + name + ".jpg";
    // One picture per frame spreads the loading out, so the screen keeps updating.
    co_await tv::wait::nextFrame();
    const std::string path = LocalStreamingPath(address);
    if (auto tex = path.empty() ? nullptr : tv::Texture::fromFile(path))
      sprites.push_back(tv::Sprite::whole(tex));
    else
      e.log().warn("Data_infoTerminal: no flip-book frame at " + address);
  }
  if (tv::Text* t = story_uiText.get()) {
    t->font = asciiFont;
    t->fontSize = 0;
    t->text.clear();
  }
  if (imageComp) imageComp->setEnabled(true);
  // Playback reads sprites[0] at once, so an empty list must stop here.
  if (sprites.empty()) co_return;
  // Up to the last frame and back down, over and over.
  for (int i = 0, dir = 1;;) {
    if (imageComp) imageComp->sprite = sprites[i];
    co_await tv::wait::realSeconds(0.05f);
    // With one picture, turning round would lead to index -1. The wait above still runs on each
    // pass, so this loop does not block the frame.
    if (sprites.size() == 1) continue;
    // Turns before stepping outside, so the end pictures are not doubled: three pictures play as
    // 0, 1, 2, 1, 0, 1.
    if (i + dir < 0 || i + dir >= static_cast<int>(sprites.size())) dir = -dir;
    i += dir;
  }
}
