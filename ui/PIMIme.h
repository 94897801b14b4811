#pragma once
// The input method of an edit: CPIMIme opens or closes it; CPIMImeEx also
// turns it on in hiragana-kanji mode when the edit gets the focus. The
// platform's input method decides its own conversion mode: "on" means the
// edit accepts composed Japanese input, "off" direct (Latin) input.
class QWidget;

class CPIMIme {
 public:
  explicit CPIMIme(QWidget* edit = nullptr) : m_edit(edit) {}
  virtual ~CPIMIme() = default;

  void Attach(QWidget* edit) { m_edit = edit; }
  // 1 opens the input method for the edit, 0 closes it.
  void SetOpenStatus(int open);
  int GetOpenStatus() const;

 protected:
  QWidget* m_edit;
};

class CPIMImeEx : public CPIMIme {
 public:
  using CPIMIme::CPIMIme;
  // The input method is opened for Japanese (hiragana-kanji) input.
  void SetHiraganaKanji();
};
