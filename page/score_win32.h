// The score and reward code, the hiding of solved questions ("Cacher") and
// the saving of the answers.
#pragma once

#include "package/quiz_document.h"

// Counts the solved questions, has the header show score and reward code,
// then applies the "Cacher" box.
void updateScore(QuizDocument* document, HWND page);
// Hides solved pictures and closes up full rows while "Cacher" is ticked;
// shows them again otherwise.
void applyHideSolved(QuizDocument* document);
// Writes every answer field to the saved-answers file. False when the file
// does not hold the answers afterwards.
bool saveAnswers(QuizDocument* document);
// True when every verdict label of question n reads "BRAVO": the question
// counts for the score and its reveal.
bool questionLabelsReadBravo(HWND page, int n, int perQuestion);

// While the page builds its rows, every restored answer is judged as soon as
// its field exists; the score those judgements ask for is worked out once,
// when the build ends, rather than after each of them. While an object of
// this class lives, updateScore only notes that it was asked for; its
// destruction runs the one update if it was.
class ScoreUpdateHold {
public:
    ScoreUpdateHold(QuizDocument* document, HWND page);
    ~ScoreUpdateHold();
    ScoreUpdateHold(const ScoreUpdateHold&) = delete;
    ScoreUpdateHold& operator=(const ScoreUpdateHold&) = delete;

private:
    QuizDocument* document_;
    HWND page_;
};
