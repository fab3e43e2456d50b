// The header bar, dialog template 1002: its procedure and what the page asks
// of it. Its controls and their ids are in page/control_ids.h; other windows
// go through these functions rather than through the ids.
#pragma once

#include "package/quiz_document.h"

// Dialog procedure of the header bar.
INT_PTR CALLBACK headerBarProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the link label its underlined font, sized from the label's height,
// and installs the hand cursor 1003 as the cursor of the "Static" class.
void setupLinkLabel(HWND label);

// Shows " score / questionCount" and the reward code of that score level
// (six spaces for a score of 0).
void showScore(HWND header, const QuizDocument& document, int score);

// True when the "Cacher" box of the header is ticked (false without the box).
bool hideSolvedBoxTicked(HWND header);
