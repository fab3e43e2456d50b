// Judging one answer field of the page.
#pragma once

#include "package/quiz_document.h"

// Judges answer field fieldId of the page, writes its verdict and applies
// the reveals and the score.
void evaluateAnswer(QuizDocument* document, HWND page, int fieldId);
// Gives question n's (from 1) picture its solved-state picture.
void swapSolvedPicture(QuizDocument* document, HWND page, int n);
