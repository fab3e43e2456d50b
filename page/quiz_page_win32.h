// The quiz page, dialog template 1001: its procedure and what the page's
// other units share.
//
// The page holds one row of controls per question, all created at run time
// and always found again by id (page/control_ids.h has the id scheme).
// Scrolling moves the child controls themselves, so every position read from
// a control is its current one.
#pragma once

#include "package/quiz_document.h"

// Dialog procedure of template 1001.
INT_PTR CALLBACK quizPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Answer caption k (1 or 2) of row of three row (from 0), or null.
HWND answerCaption(int row, int k);
// The number of answer fields on the page.
int pageFieldCount(const QuizDocument* document);
// True when the control's text is exactly "BRAVO".
bool labelReadsBravo(HWND page, int id);
