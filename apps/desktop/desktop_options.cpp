// The front end's option words, kept apart from SDL so that a build without it still reads them.

#include <cstdlib>
#include <string>

#include "desktop_game.h"
#include "engine/log.h"

bool DesktopDialogs::parseAnswer(const std::string& text, Answer& answer) {
    if (text == "yes") {
        answer = Answer::Yes;
    } else if (text == "no") {
        answer = Answer::No;
    } else if (text == "ask") {
        answer = Answer::Ask;
    } else {
        return false;
    }
    return true;
}

DesktopDialogs::Answer DesktopDialogs::answerFromEnvironment(Answer fallback) {
    const char* text = std::getenv("PELLMOOR_DIALOG_ANSWER");
    Answer answer = fallback;
    if (text && *text && !parseAnswer(text, answer))
        engine::logWarning("DesktopDialogs: PELLMOOR_DIALOG_ANSWER \"%s\" is not yes, no or ask; ignored", text);
    return answer;
}

bool parseScreenshot(const std::string& text, Screenshot& shot) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    char* end = nullptr;
    const unsigned long long frame = std::strtoull(text.c_str(), &end, 10);
    if (end != text.c_str() + colon || frame == 0) return false;
    shot.frame = frame;
    shot.file = text.substr(colon + 1);
    return true;
}
