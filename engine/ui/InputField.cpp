/*
 * Edits a text kept as UTF-8 in text_, with a caret counted in code points, so an edit decodes to
 * UTF-32, changes that and encodes it back. The setters, typed text and deletions all end in
 * assign(), which filters, limits, clamps the caret, mirrors the result to the display and may
 * raise onValueChanged. insert() and key() work only while focused_ is set, from
 * activateInputField() until deactivateInputField(), which raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/text/TextServices.h"
#include "engine/ui/UiService.h"

namespace tv {

// The sign and point rules look at what has been kept so far, not at the input: as an integer,
// "a-5" loses the a, the minus then still finds an empty result, and "-5" comes out.
std::u32string InputField::filter(const std::u32string& in) const {
  std::u32string out;
  out.reserve(in.size());
  bool newlines = lineType == LineType::MultiLineNewline;
  bool dot = false;
  for (char32_t c : in) {
    if (c == U'\n' && newlines) {
      out.push_back(c);
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;  // control characters never enter the text
    switch (contentType) {
      case ContentType::IntegerNumber:
        if ((c >= U'0' && c <= U'9') || (c == U'-' && out.empty())) out.push_back(c);
        break;
      case ContentType::DecimalNumber:
        if ((c >= U'0' && c <= U'9') || (c == U'-' && out.empty()))
          out.push_back(c);
        else if (c == U'.' && !dot) {
          out.push_back(c);
          dot = true;
        }
        break;
      case ContentType::Alphanumeric:
        if (u_isalnum(static_cast<UChar32>(c))) out.push_back(c);
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

void InputField::assign(std::u32string cps, bool notify) {
  cps = filter(cps);
  if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit)
    cps.resize(static_cast<size_t>(characterLimit));
  std::string next = text::toUtf8(cps);
  // Callers may pass a caret past the end, as the text can shrink above: with a limit of 5,
  // setting eight letters arrives with caret 8 and leaves with 5.
  caret_ = std::clamp(caret_, 0, static_cast<int>(cps.size()));
  if (next == text_) {
    refreshDisplay();
    return;
  }
  // Text and display are updated before the event, so a listener that reads the field sees the new
  // value.
  text_ = next;
  refreshDisplay();
  if (notify) onValueChanged.invoke(text_);
}

void InputField::setText(const std::string& t) {
  std::u32string cps = text::toUtf32(t);
  caret_ = static_cast<int>(cps.size());
  assign(cps, true);
}

void InputField::setTextWithoutNotify(const std::string& t) {
  std::u32string cps = text::toUtf32(t);
  caret_ = static_cast<int>(cps.size());
  assign(cps, false);
}

void InputField::activateInputField() {
  if (focused_ || !isActive() || !isInteractable()) return;
  // Set before the UI is told, so a call that leads back here returns at the guard and
  // originalText_ is taken once per focus.
  focused_ = true;
  originalText_ = text_;
  caret_ = static_cast<int>(text::toUtf32(text_).size());
  if (UiService* u = ui()) {
    u->inputFieldFocused(this);
    if (u->selectedGameObject() != gameObject()) u->setSelectedGameObject(gameObject());
  }
  refreshDisplay();
}

void InputField::deactivateInputField() {
  if (!focused_) return;
  // Cleared first, so a nested call through onDeselect() or a listener returns early and onEndEdit
  // fires once per focus.
  focused_ = false;
  if (UiService* u = ui()) u->inputFieldBlurred(this);
  refreshDisplay();
  onEndEdit.invoke(text_);
}

void InputField::insert(const std::string& utf8) {
  if (!focused_ || readOnly) return;
  std::u32string cps = text::toUtf32(text_);
  std::u32string add = filter(text::toUtf32(utf8));
  if (contentType == ContentType::IntegerNumber || contentType == ContentType::DecimalNumber) {
    // A sign only at the very start; one decimal point in all.
    std::u32string kept;
    bool hasDot = cps.find(U'.') != std::u32string::npos;
    for (char32_t c : add) {
      // filter() saw the typed piece alone; this checks it against the whole text. With "12",
      // typing "-" at caret 0 gives "-12", but at caret 2 it is dropped.
      if (c == U'-' && (caret_ != 0 || !kept.empty() || (!cps.empty() && cps[0] == U'-'))) continue;
      if (c == U'.' && (hasDot || contentType == ContentType::IntegerNumber)) continue;
      if (c == U'.') hasDot = true;
      kept.push_back(c);
    }
    add = kept;
  }
  if (characterLimit > 0) {
    // The addition is cut here because assign() would cut the end of the existing text instead:
    // limit 5, "abc" and a typed "wxyz" leave room for "wx".
    int room = characterLimit - static_cast<int>(cps.size());
    if (room <= 0) return;
    if (static_cast<int>(add.size()) > room) add.resize(static_cast<size_t>(room));
  }
  if (add.empty()) return;
  caret_ = std::clamp(caret_, 0, static_cast<int>(cps.size()));
  cps.insert(static_cast<size_t>(caret_), add);
  caret_ += static_cast<int>(add.size());
  assign(cps, true);
}

void InputField::key(Key k) {
  if (!focused_) return;
  std::u32string cps = text::toUtf32(text_);
  int n = static_cast<int>(cps.size());
  caret_ = std::clamp(caret_, 0, n);
  switch (k) {
    case Key::Backspace:
      if (readOnly || caret_ == 0) return;
      cps.erase(static_cast<size_t>(caret_ - 1), 1);
      // The caret follows the removed code point: "abc" with caret 2 becomes "ac" with caret 1.
      // Delete leaves the caret where it is.
      --caret_;
      assign(cps, true);
      return;
    case Key::Delete:
      if (readOnly || caret_ >= n) return;
      cps.erase(static_cast<size_t>(caret_), 1);
      assign(cps, true);
      return;
    case Key::Left:
      caret_ = std::max(0, caret_ - 1);
      return;
    case Key::Right:
      caret_ = std::min(n, caret_ + 1);
      return;
    case Key::Home:
      caret_ = 0;
      return;
    case Key::End:
      caret_ = n;
      return;
    case Key::Enter:
      if (lineType == LineType::MultiLineNewline) {
        // Going through insert() makes readOnly and the character limit hold for line breaks too.
        insert("\n");
        return;
      }
      onSubmitted.invoke(text_);
      deactivateInputField();
      return;
    // onValueChanged stays silent here, but onEndEdit still fires, with the restored text.
    case Key::Escape:
      // Escape gives back what the field held when editing began.
      setTextWithoutNotify(originalText_);
      deactivateInputField();
      return;
  }
}

void InputField::onPointerClick(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  activateInputField();
}

void InputField::onSubmit() {
  if (!focused_)
    activateInputField();
  else
    key(Key::Enter);
}

void InputField::onDeselect() {
  Selectable::onDeselect();
  deactivateInputField();
}

void InputField::onDisable() {
  deactivateInputField();
  Selectable::onDisable();
}

void InputField::awake() {
  Selectable::awake();
  refreshDisplay();
}

void InputField::refreshDisplay() {
  if (Text* t = textComponent.get()) {
    // Typed tags must show as plain characters, not as formatting.
    t->supportRichText = false;
    if (contentType == ContentType::Password)
      t->text = std::string(text::toUtf32(text_).size(), '*');
    else
      t->text = text_;
  }
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

}  // namespace tv

// "text" binds text_ directly, bypassing setText(): no filter, limit, caret move or event applies
// to a value written this way.
TOVIKA_COMPONENT_NAMED(tv::InputField, InputField) {
  r.field<bool>("interactable", &tv::InputField::interactable);
  r.field<tv::Ref<tv::Graphic>>("targetGraphic", &tv::InputField::targetGraphic);
  r.field("textComponent", &tv::InputField::textComponent);
  r.field("placeholder", &tv::InputField::placeholder);
  r.field("characterLimit", &tv::InputField::characterLimit);
  r.field("contentType", &tv::InputField::contentType);
  r.field("lineType", &tv::InputField::lineType);
  r.field("readOnly", &tv::InputField::readOnly);
  r.field("text", tv::InputField::textField());
}
