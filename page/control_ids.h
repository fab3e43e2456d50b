// Every control id of the player's windows: the main window, the header bar
// (template 1002) and the quiz page (template 1001), and one helper per
// family of page ids. The page's controls are created at run time and
// always found again by id, so these numbers are the page's whole map.
//
// Index base: every helper takes the question number n counted from 1
// (1..96, as the number labels show it) and the answer k counted from 1
// (1 or 2). Only fieldQuestionIndex gives a 0-based index, as its name says.
//
// No window system is needed here: the page's arithmetic and the native
// tests use these too.
#pragma once

// --- Main window --------------------------------------------------------------

enum MainWindowControlId {
    FooterLabelId = 8000,  // the footer text, bottom right
};

// --- Header bar -----------------------------------------------------------------

enum HeaderControlId {
    LinkLabelId = 24,  // the link, whose text is also its target
    ByLabelId = 25,    // "Par :"
    AuthorLabelId = 26,
    SaveButtonId = 27,  // "Sauver"
    ExplanationLabelId = 28,
    TitleLabelId = 29,
    CodeFieldId = 30,      // the reward code, read-only
    CodeCaptionId = 31,    // " Code :"
    ScoreLabelId = 32,     // " 0 / %d"
    HideSolvedBoxId = 33,  // "Cacher", picture quizzes only
    ScoreLineId = 120,     // one-pixel lines between the blocks
    ScoreBlockLineId = 121,
    LinkBlockLineId = 122,
};

// --- Quiz page ------------------------------------------------------------------

// The bases of the families; use the helpers below for the id of one control.
enum PageControlId {
    kAnswerCaptionId = 156,    // every answer caption of a row of three
    kNumberLabelBase = 2000,   // 2000 in every row of a text quiz, numberLabelId(n) otherwise
    kPromptLabelId = 3000,     // every question text of a text quiz
    kAnswerFieldBase = 4000,   // answer fields, numbered 4001... over the whole page
    kVerdictLabelBase = 5000,  // verdict labels: the answer field id + 1000
    kPlayButtonBase = 6000,
    kStopButtonBase = 7000,
    kClueLabelBase = 8000,
    kPictureBase = 9900,  // QuestionPicture (picture quiz) or PlayerHost (audio, video)
};
enum { kVerdictIdOffset = kVerdictLabelBase - kAnswerFieldBase };

// Number label of question n of a picture, audio or video quiz.
inline int numberLabelId(int n) { return kNumberLabelBase + n; }
// Clue label of question n.
inline int clueLabelId(int n) { return kClueLabelBase + n; }
// Picture (or player host) of question n.
inline int pictureId(int n) { return kPictureBase + n; }
// Play and stop buttons of question n of an audio or video quiz.
inline int playButtonId(int n) { return kPlayButtonBase + n; }
inline int stopButtonId(int n) { return kStopButtonBase + n; }

// Answer field k of question n with perQuestion fields per question:
// 4000 + n, or 3998 + 2n + k with two.
inline int answerFieldId(int n, int k, int perQuestion) {
    return perQuestion == 2 ? kAnswerFieldBase - 2 + 2 * n + k : kAnswerFieldBase + n;
}
// The i-th answer field of the page, every field counted from 1 in page order.
inline int pageAnswerFieldId(int i) { return kAnswerFieldBase + i; }
// The verdict label beside or below an answer field.
inline int verdictLabelId(int fieldId) { return fieldId + kVerdictIdOffset; }

// The 0-based question index of an answer field id.
inline int fieldQuestionIndex(int fieldId, int perQuestion) {
    return perQuestion == 2 ? (fieldId - 3999) / 2 - 1 : fieldId - (kAnswerFieldBase + 1);
}
// Which answer (1 or 2) an answer field id holds: two-answer fields alternate.
inline int fieldAnswerSlot(int fieldId, int perQuestion) { return perQuestion == 2 && fieldId % 2 == 0 ? 2 : 1; }
