#pragma once
// CWave: the alarm's sound. Play starts, without waiting, the file the
// object names ("alarm.wav", looked up in the suite's data folder when the
// name is not a path); when that cannot be played, the sound built into the
// library; when that fails too, the plain beep.
//
// The sound goes through an IWavePlayer: the real one plays through Qt
// Multimedia; tests put a recording one in its place (SetWavePlayer).
#include <memory>
#include <string>

class IWavePlayer {
 public:
  virtual ~IWavePlayer() = default;
  // Starts playing a WAVE file; false when it cannot be started.
  virtual bool PlayFile(const std::string& path) = 0;
  virtual void Beep() = 0;
};

// Installs the player every CWave uses (null: the real one); answers the old one.
std::unique_ptr<IWavePlayer> SetWavePlayer(std::unique_ptr<IWavePlayer> player);

class CWave {
 public:
  CWave();
  const std::string& GetFileName() const { return m_fileName; }
  void SetFileName(std::string name) { m_fileName = std::move(name); }

  // 1 when a sound (a file or the built-in one) was started, 0 after the beep.
  int Play();

  // The built-in sound as a WAVE file's bytes (a short two-tone chime).
  static std::string BuiltInSound();

 private:
  std::string m_fileName;
};
