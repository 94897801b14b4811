#pragma once
// CPlainTextBoxes: while one stands, every message box that opens lays its
// texts out as plain text, the toolkit's own boxes included. A print
// dialog or a file chooser of the toolkit asks and warns about the file name
// typed or listed in it ("... already exists", "... is not writable") in a
// box of its own, which would take a name that looks like markup for markup:
// "<b>x.csv" shown bold, and the file an "<img>" in the name points at read
// to draw it (/dev/zero without end). The suite's own boxes are plain
// already; this covers those it does not make. Made around the run of a
// toolkit dialog; scopes nest.
//
// A box is turned plain as it is polished, before it is first laid out
// (which is when a picture named in markup would be read).
class CPlainTextBoxes {
 public:
  CPlainTextBoxes();
  ~CPlainTextBoxes();
  CPlainTextBoxes(const CPlainTextBoxes&) = delete;
  CPlainTextBoxes& operator=(const CPlainTextBoxes&) = delete;
};
