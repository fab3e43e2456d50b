// A save that fails: what the player says when the answers could not be
// written.
#pragma once

#include "package/quiz_document.h"

// "Sauver" and F2: saveAnswers, and a warning when nothing could be written.
void saveAnswersOrWarn(QuizDocument* document);
// Closing the window: saveAnswers; when nothing could be written, asks
// whether to close anyway. True when the window may close.
bool saveAnswersBeforeClosing(QuizDocument* document);
