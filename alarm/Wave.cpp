/*
 * Starts one alarm sound, falling back step by step. Play makes a full path of the file name and
 * offers it to the player; a false answer sends it on to the built-in sound, and a second one to
 * the beep. The Qt player checks the header first, because QSoundEffect loads in the background
 * and reports a bad file only after play has returned. The built-in file and the installed player
 * are shared by the whole process, while each CWave keeps its own Qt player.
 */
#include "Wave.h"

#include "DataRoot.h"
#include "InputFile.h"
#include "QuenbyApp.h"
#include "TempFiles.h"
#include "WaveHeader.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

#ifdef KORV_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

namespace {

// An alarm sound of many minutes is still far below this.
constexpr uint64_t kLargestSound = 64u << 20;

}  // namespace

bool IsPlayableWaveFile(const std::string& path) {
  CInputFile file;
  if (file.Open(path) != InputFileStatus::Read || file.Size() > kLargestSound) return false;
  std::string head(static_cast<size_t>(std::min<uint64_t>(file.Size(), kWaveHeadBytes)), '\0');
  if (!file.ReadAt(0, head.data(), head.size())) return false;
  SWaveFormat format;
  return ReadWaveHeader(head, file.Size(), &format);
}

namespace {

class CQtWavePlayer : public IWavePlayer {
 public:
  bool PlayFile(const std::string& path) override {
    if (!IsPlayableWaveFile(path)) return false;
#ifdef KORV_HAVE_MULTIMEDIA
    // Kept as a member because a QSoundEffect falls silent when it is destroyed; a later PlayFile
    // reuses it with a new source.
    if (!m_effect) m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
    m_effect->play();
    return true;
#else
    // Without Qt Multimedia even a good file answers false, so Play ends at the beep.
    return false;
#endif
  }
  void Beep() override { QApplication::beep(); }

 private:
#ifdef KORV_HAVE_MULTIMEDIA
  std::unique_ptr<QSoundEffect> m_effect;
#endif
};

// The tests' player, when one is installed. It holds no Qt resource: the
// real players belong to their CWave.
std::unique_ptr<IWavePlayer>& Installed() {
  static std::unique_ptr<IWavePlayer> player;
  return player;
}

// Lowest byte first: 22050 (0x5622) in 4 bytes gives 22 56 00 00.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The built-in sound written once per process into the private temp folder.
struct CBuiltInFile {
  std::string path;
  ~CBuiltInFile() {
    if (!path.empty()) TempFiles::Remove(path);
  }
};

std::string BuiltInSoundFile() {
  static CBuiltInFile held;
  std::string& path = held.path;
  // The file may have been deleted while the process runs; it is then made anew. The path is kept
  // only after a good write, so a failure is tried again at the next call.
  if (!path.empty() && QFileInfo::exists(QString::fromLocal8Bit(path.c_str()))) return path;
  const std::optional<std::string> file = TempFiles::Create("alarm", "wav");
  if (!file) return {};
  const std::string made = *file;
  std::ofstream out(made, std::ios::binary);
  const std::string bytes = CWave::BuiltInSound();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.good()) return {};
  path = made;
  return path;
}

}  // namespace

std::unique_ptr<IWavePlayer> SetWavePlayer(std::unique_ptr<IWavePlayer> player) {
  std::unique_ptr<IWavePlayer> old = std::move(Installed());
  Installed() = std::move(player);
  return old;
}

CWave::CWave() : m_fileName("alarm.wav") {}

CWave::~CWave() = default;

IWavePlayer& CWave::Player() {
  // Asked at each Play, so a player installed later still takes precedence over an m_own already
  // made.
  if (IWavePlayer* installed = Installed().get()) return *installed;
  if (!m_own) m_own = std::make_unique<CQtWavePlayer>();
  return *m_own;
}

int CWave::Play() {
  std::string path = m_fileName;
  if (!QFileInfo(QString::fromLocal8Bit(path.c_str())).isAbsolute())
    path = RootDirPath(GetPartsApp()->GetProfileString("", "ROOTDIR", "")) + "/" + path;
  IWavePlayer& player = Player();
  if (player.PlayFile(path)) return 1;
  const std::string builtIn = BuiltInSoundFile();
  if (!builtIn.empty() && player.PlayFile(builtIn)) return 1;
  player.Beep();
  return 0;
}

std::string CWave::BuiltInSound() {
  // 16-bit mono PCM at 22050 Hz: two short tones, 880 Hz then 660 Hz, with
  // a soft fade at each end so they do not click.
  constexpr uint32_t rate = 22050;
  constexpr double kPi = 3.14159265358979323846;
  std::string pcm;
  const double tones[] = {880.0, 660.0};
  for (double freq : tones) {
    const uint32_t n = rate * 3 / 10;
    for (uint32_t i = 0; i < n; ++i) {
      // The fade lasts 220.5 samples (10 ms): 0 at i = 0, about 0.5 at i = 110, full from 221, and
      // the same backwards at the end. As i < n, n - i cannot wrap.
      const double fade = std::min(1.0, std::min(i, n - i) / (rate * 0.01));
      const double v = std::sin(2 * kPi * freq * i / rate) * 0.5 * fade;
      PutLE(pcm, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)), 2);
    }
  }
  std::string wav = "RIFF";
  // The size counts what follows its own field: two tones of 6615 samples make 26460 data bytes,
  // so 26496 is written and the file has 26504.
  PutLE(wav, static_cast<uint32_t>(36 + pcm.size()), 4);
  wav += "WAVEfmt ";
  PutLE(wav, 16, 4);
  PutLE(wav, 1, 2);  // PCM
  PutLE(wav, 1, 2);  // mono
  PutLE(wav, rate, 4);
  PutLE(wav, rate * 2, 4);
  PutLE(wav, 2, 2);
  PutLE(wav, 16, 2);
  wav += "data";
  PutLE(wav, static_cast<uint32_t>(pcm.size()), 4);
  return wav + pcm;
}
