#pragma once
// Types a UI text out one character at a time, with an optional cursor string kept at its end
// while it types. It types once, when it starts: whatever the text holds then is what it types,
// and a text set later is left alone. Its waits are game time, so a pause holds the typing too.
//
// Characters are 16-bit text units, as the texts have always counted them: a character outside
// the basic plane (most emoji) is typed in two steps, its halves a frame apart. The text is
// rebuilt from what it holds at every step, and the cursor is cut off by its length only.
//
// An object with both kinds of text types both, and both get the advanced text's words: the
// words to type are taken from it last, and the basic text's routine reads them only after its
// initial wait.

#include <string>

#include "platform/component.h"
#include "platform/ui_text.h"

namespace wh {

class typewriterUI : public Component {
    WH_COMPONENT(typewriterUI)
public:
    Ref<Text> _text;            // the basic text on this object, found at start
    Ref<RichText> _tmpProText;  // the advanced text on this object, found at start
    std::string writer;         // the words to type, taken from the text at start
    float delayBeforeStart = 0.0f;
    float timeBtwChars = 0.1f;
    std::string leadingChar;    // the cursor; empty for none
    bool leadingCharBeforeDelay = false;

    WH_FIELDS(_text, _tmpProText, writer, delayBeforeStart, timeBtwChars, leadingChar, leadingCharBeforeDelay)

protected:
    void start() override;

private:
    Routine TypeWriterText();
    Routine TypeWriterTMP();
    Routine type_out(Ref<TextBase> target, const char* field);
};

}  // namespace wh
