#pragma once
// CWave: the alarm's sound. Play starts, without waiting, the file the
// object names ("alarm.wav", looked up in the suite's data folder when the
// name is not a path); when that cannot be played, the sound built into the
// library; when that fails too, the plain beep.
//
// The sound goes through an IWavePlayer: the real one plays through Qt
// Multimedia and belongs to the CWave that made it, so it goes with its
// owner (the alarm notice), never after the application object; tests put
// a recording one in its place for every CWave (SetWavePlayer).
#include <memory>
#include <string>

class IWavePlayer {
 public:
  virtual ~IWavePlayer() = default;
  // Starts playing a WAVE file; false when it cannot be started.
  virtual bool PlayFile(const std::string& path) = 0;
  virtual void Beep() = 0;
};

// A file the real player is handed: a regular file (a FIFO by the name
// would hold the player for ever) of a sound's size whose header is a WAVE
// it can play (WaveHeader.h).
bool IsPlayableWaveFile(const std::string& path);

// Installs the player every CWave uses instead of its own (null: each its
// own real one); answers the old one.
std::unique_ptr<IWavePlayer> SetWavePlayer(std::unique_ptr<IWavePlayer> player);

class CWave {
 public:
  CWave();
  ~CWave();
  CWave(const CWave&) = delete;
  CWave& operator=(const CWave&) = delete;
  const std::string& GetFileName() const { return m_fileName; }
  void SetFileName(std::string name) { m_fileName = std::move(name); }

  // 1 when a sound (a file or the built-in one) was started, 0 after the
  // beep. The sound plays on while the object lives.
  int Play();

  // The built-in sound as a WAVE file's bytes (a short two-tone chime).
  static std::string BuiltInSound();

 private:
  IWavePlayer& Player();

  std::string m_fileName;
  std::unique_ptr<IWavePlayer> m_own;  // the real player, made at the first Play
};
