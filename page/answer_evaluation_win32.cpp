// Judging one answer field of the page: the verdict into its label, the
// question marked solved, the clue or solved-state picture revealed as the
// answer mode asks, then the score.
#include "page/answer_evaluation_win32.h"

#include <cstring>

#include "media/picture_loader.h"
#include "media/picture_resources.h"
#include "package/quiz_modes.h"
#include "page/page_geometry.h"
#include "page/quiz_page_win32.h"
#include "page/score_win32.h"
#include "page/verdict.h"

namespace {

const char* expectedAnswer(const QuestionNode* node, int slot) {
    return slot == 2 ? node->secondAnswer : node->firstAnswer;
}

void showControl(HWND page, int id, int showCommand) {
    HWND control = GetDlgItem(page, id);
    if (control) ShowWindow(control, showCommand);
}

void revealSolved(QuizDocument* document, HWND page, int n) {
    switch (document->answerMode) {
    case AnswerModeSolvedPicture: swapSolvedPicture(document, page, n); break;
    case AnswerModeClue: showControl(page, clueLabelId(n), SW_SHOWNORMAL); break;
    case AnswerModeClueAndPicture:
        showControl(page, clueLabelId(n), SW_SHOWNORMAL);
        swapSolvedPicture(document, page, n);
        break;
    default: break;
    }
}

// Clues at end: every clue label appears once every label reads "BRAVO".
void revealAllCluesWhenAllRight(QuizDocument* document, HWND page) {
    const int fields = pageFieldCount(document);
    for (int i = 1; i <= fields; ++i) {
        if (!labelReadsBravo(page, verdictLabelId(pageAnswerFieldId(i)))) return;
    }
    document->allCluesShown = 1;
    const int questions = pageQuestionCount(document->questionCount);
    for (int n = 1; n <= questions; ++n) showControl(page, clueLabelId(n), SW_SHOWNORMAL);
}

}  // namespace

void swapSolvedPicture(QuizDocument* document, HWND page, int n) {
    // Only a picture quiz has a QuestionPicture at pictureId(n); in the
    // other kinds that id is a player host, which has no picture to swap.
    if (document->quizKind != QuizKindPicture) return;
    HWND control = GetDlgItem(page, pictureId(n));
    if (!control) return;
    HBITMAP solved = loadPicture(kSolvedPictureBase + n, kPictureBox, kPictureBox);
    if (!solved) return;
    HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(
        SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(solved)));
    if (previous && previous != solved) DeleteObject(previous);
}

void evaluateAnswer(QuizDocument* document, HWND page, int fieldId) {
    if (!document) return;
    // The label and the field are looked up once: finding a control by id
    // walks the page's children, and the page judges every field it builds.
    HWND label = GetDlgItem(page, verdictLabelId(fieldId));
    char current[255] = "";
    if (label) GetWindowTextA(label, current, sizeof current);

    const int perQuestion = fieldsPerQuestion(document->quizKind, document->answersPerQuestion);
    const int n = fieldQuestionIndex(fieldId, perQuestion) + 1;
    if (n < 1) return;
    QuestionNode* node = questionAt(document, n);
    if (!node) return;
    char typed[kTextCapacity] = "";
    HWND field = GetDlgItem(page, fieldId);
    if (field) GetWindowTextA(field, typed, sizeof typed);

    bool exactLongAnswer = false;
    const char* verdict = computeVerdict(expectedAnswer(node, fieldAnswerSlot(fieldId, perQuestion)), typed,
                                         &exactLongAnswer);
    // A long answer typed exactly solves the question at once, before the
    // other answer of a two-answer question is looked at.
    if (exactLongAnswer) node->solved = 1;
    if (std::strcmp(verdict, current) == 0) return;

    if (label) SetWindowTextA(label, verdict);
    const bool right = std::strcmp(verdict, kVerdictBravo) == 0;
    if (!right) {
        showControl(page, clueLabelId(n), SW_HIDE);
        document->allCluesShown = 0;
    } else if (questionLabelsReadBravo(page, n, perQuestion)) {
        node->solved = 1;
        revealSolved(document, page, n);
    }
    if (document->answerMode == AnswerModeCluesAtEnd && !document->allCluesShown)
        revealAllCluesWhenAllRight(document, page);
    updateScore(document, page);
}
