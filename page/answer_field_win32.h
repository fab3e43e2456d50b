// The answer fields' own window procedure, in front of the edit control's.
#pragma once

#include "package/quiz_document.h"

// The vertical position the page takes for SCROLL_TO_TARGET.
extern int scrollTarget;
// The edit control's own procedure, which answerFieldProc forwards to.
extern WNDPROC originalEditProc;
// Window procedure of every answer field.
LRESULT CALLBACK answerFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
// Puts answerFieldProc in front of the field's procedure.
void installAnswerFieldProc(HWND field);
// F1: this field's text into every field whose verdict is not "BRAVO".
void fillUnsolvedFields(HWND field);
