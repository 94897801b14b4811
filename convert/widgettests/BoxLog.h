#pragma once
// The texts of the suite's message boxes shown while it lives, each answered
// with one answer, as a person at the screen would answer them.
#include <string>
#include <vector>

#include "BoxRequest.h"

class CBoxLog {
 public:
  explicit CBoxLog(int answer) : CBoxLog([answer](const CBoxRequest&) { return answer; }) {}
  // answer decides each box's answer (it may act first, as a person might
  // before pressing a button).
  explicit CBoxLog(std::function<int(const CBoxRequest&)> answer) {
    m_old = SetBoxAnswerer([this, answer = std::move(answer)](const CBoxRequest& r) {
      texts.push_back(r.text);
      return answer(r);
    });
  }
  ~CBoxLog() { SetBoxAnswerer(m_old); }
  CBoxLog(const CBoxLog&) = delete;
  CBoxLog& operator=(const CBoxLog&) = delete;
  std::vector<std::string> texts;  // CP932

 private:
  BoxAnswerer m_old;
};
