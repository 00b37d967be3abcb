#pragma once
// A one-line (or multi-line) text entry: focused by a click, typed into through the UI's key
// calls, ended by submit or by selecting something else.
#include <string>

#include "engine/ui/Selectable.h"

namespace tv {

class InputField : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3, Password = 4 };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // code points; 0 is no limit
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  float caretBlinkRate = 0.85f;
  Color caretColor{0.196f, 0.196f, 0.196f, 1};
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmitted;  // Enter on a field that does not take new lines

  const std::string& text() const { return text_; }
  // Applies the character limit and the content type; listeners hear a changed text.
  void setText(const std::string& t);
  void setTextWithoutNotify(const std::string& t);

  bool isFocused() const { return focused_; }
  void activateInputField();
  void deactivateInputField();
  int caretPosition() const { return caret_; }

  // Editing (the UI forwards typed text and keys while focused).
  void insert(const std::string& utf8);
  enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape };
  void key(Key k);

  void onPointerClick(const PointerEvent& e) override;
  void onSubmit() override;
  void onDeselect() override;
  void onDisable() override;
  void awake() override;

  // Mirrors the text into the text component and the placeholder.
  void refreshDisplay();

  static std::string InputField::*textField() { return &InputField::text_; }

 private:
  std::u32string filter(const std::u32string& in) const;
  void assign(std::u32string cps, bool notify);
  std::string text_;
  bool focused_ = false;
  int caret_ = 0;
  std::string originalText_;
};

}  // namespace tv
