// The score and reward code in the header, the hiding of solved pictures with
// the closing up of full rows of three, and the saving of the answers.
#include "page/score_win32.h"

#include "package/quiz_modes.h"
#include "page/page_geometry.h"
#include "page/page_scroll_win32.h"
#include "page/quiz_page_win32.h"
#include "page/saved_answers.h"
#include "page/saved_answers_file_win32.h"
#include "shell/header_bar_win32.h"

namespace {

// Set only while a ScoreUpdateHold lives; updateScore then just notes the request instead of
// counting.
bool scoreHeld = false;
// Records that updateScore was called during the hold, so the hold's destructor runs it once at
// the end.
bool scoreAskedWhileHeld = false;

// Rows past kMaxPictureRows count as height 0, so their questions move by 0 pixels.
int pictureRowHeight(const QuizDocument* document, int r) {
    return r < kMaxPictureRows ? document->rowHeight[r] : 0;
}

// Moves every question after n by distance in direction.
void moveLaterRows(QuizDocument* document, RowChange change, int showCommand, int distance, int direction, int n) {
    const int questions = pageQuestionCount(document->questionCount);
    for (int m = n + 1; m <= questions; ++m)
        moveQuestionRow(document, change, showCommand, document->pageWindow, distance, direction, m);
}

// Hides every solved question not hidden yet; a row of three whose questions
// are all newly hidden is closed up.
void hideSolved(QuizDocument* document) {
    HWND page = document->pageWindow;
    const int questions = pageQuestionCount(document->questionCount);
    // r counts finished rows of three. hiddenInRow counts the questions of the current row that
    // are hidden, whether earlier or in this pass.
    int r = 0;
    int hiddenInRow = 0;
    for (int n = 1; n <= questions; ++n) {
        int& state = document->questionState[n];
        if (state == QuestionHidden) ++hiddenInRow;
        const QuestionNode* node = questionAt(document, n);
        if (node && node->solved == 1 && state == QuestionShown) {
            moveQuestionRow(document, RowHide, SW_HIDE, page, pictureRowHeight(document, r), -1, n);
            ++hiddenInRow;
            state = QuestionHidden;
        }
        // A row of three ends at every third question. A trailing row of one or two questions is
        // never closed up.
        if (n % 3 == 0) {
            if (hiddenInRow == 3) {
                const int distance = closedRowDistance(pictureRowHeight(document, r), document->answerMode);
                moveLaterRows(document, RowMoveUp, SW_HIDE, distance, -1, n);
                // The page height shrinks with the row, so the scroll ranges refreshed by
                // applyHideSolved match the new layout.
                document->pageHeight -= distance;
                // Only the row's third question is marked. On a later pass the row counts 2 hidden
                // (Hidden, Hidden, ClosedUp), so it is not closed up a second time. showHidden
                // finds the mark and reopens the row.
                state = QuestionClosedUp;
            }
            ++r;
            hiddenInRow = 0;
        }
    }
}

// Shows every hidden question again and reopens the closed rows.
void showHidden(QuizDocument* document) {
    HWND page = document->pageWindow;
    const int questions = pageQuestionCount(document->questionCount);
    int r = 0;
    for (int n = 1; n <= questions; ++n) {
        int& state = document->questionState[n];
        if (state == QuestionHidden) {
            moveQuestionRow(document, RowShow, SW_SHOWNORMAL, page, pictureRowHeight(document, r), 1, n);
        } else if (state == QuestionClosedUp) {
            // A closed-up question was hidden too, so it is shown again before the later rows move
            // back down by the same distance the close-up took.
            moveQuestionRow(document, RowShowClosed, SW_SHOWNORMAL, page, pictureRowHeight(document, r), 1, n);
            const int distance = closedRowDistance(pictureRowHeight(document, r), document->answerMode);
            document->pageHeight += distance;
            moveLaterRows(document, RowMoveDown, SW_SHOWNORMAL, distance, 1, n);
        }
        // Every question ends as Shown, whatever its state was, so the next hideSolved pass starts
        // from scratch.
        state = QuestionShown;
        if (n % 3 == 0) ++r;
    }
}

}  // namespace

// Every verdict label of the question must read BRAVO. With perQuestion 0 the loop does not run
// and the question counts as solved.
bool questionLabelsReadBravo(HWND page, int n, int perQuestion) {
    for (int k = 1; k <= perQuestion; ++k) {
        if (!labelReadsBravo(page, verdictLabelId(answerFieldId(n, k, perQuestion)))) return false;
    }
    return true;
}

ScoreUpdateHold::ScoreUpdateHold(QuizDocument* document, HWND page) : document_(document), page_(page) {
    scoreHeld = true;
    // Clears any request left from before, so only requests made during this hold trigger the
    // final update.
    scoreAskedWhileHeld = false;
}

ScoreUpdateHold::~ScoreUpdateHold() {
    // scoreHeld is cleared first; otherwise the updateScore call below would only note the request
    // again.
    scoreHeld = false;
    if (scoreAskedWhileHeld) updateScore(document_, page_);
    scoreAskedWhileHeld = false;
}

void updateScore(QuizDocument* document, HWND page) {
    if (scoreHeld) {
        scoreAskedWhileHeld = true;
        return;
    }
    const int questions = pageQuestionCount(document->questionCount);
    const int perQuestion = fieldsPerQuestion(document->quizKind, document->answersPerQuestion);
    int score = 0;
    for (int n = 1; n <= questions; ++n) {
        if (questionLabelsReadBravo(page, n, perQuestion)) ++score;
    }
    showScore(document->headerWindow, *document, score);
    // Hiding follows each score change, because solved questions are the ones whose labels read
    // BRAVO.
    applyHideSolved(document);
}

void applyHideSolved(QuizDocument* document) {
    if (!document) return;
    if (hideSolvedBoxTicked(document->headerWindow))
        hideSolved(document);
    else
        showHidden(document);
    refreshScrollRanges(document, document->pageWindow);
}

bool saveAnswers(QuizDocument* document) {
    if (!document) return false;
    char name[kTextCapacity];
    if (!runningSavedAnswersName(name, sizeof name)) return false;
    // The buffer is reused across calls and emptied first, so no earlier save's lines remain.
    static SavedAnswersBytes save;
    clearSavedAnswers(&save);
    {
        // A field that is not on the page (its row was never built) keeps the
        // answer the previous save holds for it.
        SavedAnswersMapping previous(name);
        // The previous file's mapping lives only in this block, so it is gone before
        // replaceSavedAnswersFile runs.
        SavedLineReader previousLines;
        startSavedLines(&previousLines, previous.bytes(), previous.size());
        const int fields = pageFieldCount(document);
        for (int i = 1; i <= fields; ++i) {
            char text[kTextCapacity];
            // A line is read for every field, even one that exists, so that line i of the previous
            // save stays paired with field i.
            readSavedLine(&previousLines, text, sizeof text);
            HWND field = GetDlgItem(document->pageWindow, pageAnswerFieldId(i));
            if (field) {
                // If GetWindowTextA fails, this yields an empty answer instead of the previous
                // save's line.
                text[0] = '\0';
                GetWindowTextA(field, text, sizeof text);
            }
            appendSavedAnswer(&save, text);
        }
    }
    return replaceSavedAnswersFile(name, save.bytes, static_cast<size_t>(save.size));
}
