// The engine wire's byte layouts and the stand-in engine spoken to over a
// raw socket.
#include "SharedBlock.h"
#include "SydSocket.h"
#include "SydWire.h"
#include "SyndrelEngine.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(SydWire, PackingAndBlocksFollowTheProtocol) {
  EXPECT_EQ(SydWire::Pack(4, 0, 2), 131076u);
  EXPECT_EQ(SydWire::Pack(5, 10, 0), 2565u);
  EXPECT_EQ(SydWire::CodeOf(131076), 4u);
  EXPECT_EQ(SydWire::ValueOf(131076), 2u);
  EXPECT_EQ(SydWire::ArgOf(2565), 10u);
  EXPECT_EQ(SydWire::EncodeBlock("abc", 3), (Bytes{0, 0, 0, 3, 'a', 'b', 'c'}));
  EXPECT_EQ(SydWire::EncodeControl(103, 2), (Bytes{0, 0, 0, 0x67, 0, 0, 0, 4, 2, 0, 0, 0}));
  EXPECT_EQ(SydWire::BlockName("SYD_RAW_F_", 0xab12), "SYD_RAW_F_0000AB12");

  const std::string joined = SydWire::JoinConnection({"ASK", "always", "IRASK", "COM2", "", ""});
  EXPECT_EQ(joined, "\"ASK\" \"always\" \"IRASK\" \"COM2\" \"\" \"\"");
  const auto split = SydWire::SplitConnection(joined);
  ASSERT_TRUE(split);
  EXPECT_EQ((*split)[3], "COM2");
  EXPECT_FALSE(SydWire::SplitConnection("\"a\" \"b\""));
  EXPECT_FALSE(SydWire::SplitConnection("\"a\"  \"b\" \"c\" \"d\" \"e\" \"f\""));

  unsigned char frame[SydWire::kFrameSize];
  SydWire::EncodeFrame({SydWire::kTagRequest, 7, 131076}, frame);
  const auto back = SydWire::DecodeFrame(frame, sizeof frame);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->wParam, 7u);
  EXPECT_EQ(back->lParam, 131076u);
  EXPECT_FALSE(SydWire::DecodeFrame(frame, sizeof frame - 1));
}

TEST(SharedBlock, ALengthPastTheMappingOrTheCapacityIsRefused) {
  CSharedBlock made;
  const std::string name = SydWire::BlockName("SYD_RAW_B_", SydWire::NewLinkHandle());
  ASSERT_TRUE(made.Create(name, 8));
  const Bytes block = SydWire::EncodeBlock("abcd", 4);
  std::copy(block.begin(), block.end(), made.Data());

  CSharedBlock seen;
  ASSERT_TRUE(seen.Open(name));
  Bytes out;
  EXPECT_TRUE(seen.ReadBlock(out, 100));
  EXPECT_EQ(out, (Bytes{'a', 'b', 'c', 'd'}));
  EXPECT_FALSE(seen.ReadBlock(out, 3));  // larger than the reader's buffer
  made.Data()[3] = 5;                    // one byte past the mapping
  EXPECT_FALSE(seen.ReadBlock(out, 100));
  EXPECT_TRUE(out.empty());

  made.Release();  // the creator removes the name
  EXPECT_FALSE(CSharedBlock().Open(name));
}

// The socket's folder must be this user's alone: a folder that another
// user owns or may write into is refused, before any socket is made in it.
TEST(SydSocket, AFolderOfAnotherUserOrOpenToOthersIsRefused) {
  const std::string dir = korvtest::TestDir();
  const std::string own = dir + "/own";
  ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
  const struct {
    const char* what;
    mode_t mode;
    bool otherOwner;
    bool listens;
  } cases[] = {
      {"this user's, 0700", 0700, false, true},  {"open to the group", 0770, false, false},
      {"readable by all", 0755, false, false},   {"enterable by others", 0701, false, false},
      {"world-writable", 0777, false, false},    {"another user's, 0700", 0700, true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = dir + "/f" + std::to_string(n++);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    if (c.otherOwner) {
      if (::geteuid() != 0) continue;  // only root can give a folder away
      ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    const std::string path = folder + "/syd.sock";
    const int fd = SydSocket::Listen(path);
    EXPECT_EQ(fd >= 0, c.listens);
    if (fd >= 0) ::close(fd);
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st) == 0, c.listens);  // nothing was made in a refused folder
  }
  // A link that names a private folder is no private folder.
  const std::string link = dir + "/link";
  ASSERT_EQ(::symlink(own.c_str(), link.c_str()), 0);
  EXPECT_LT(SydSocket::Listen(link + "/syd.sock"), 0);
}

class EngineWire : public ::testing::Test {
 protected:
  void SetUp() override {
    path = korvtest::TestDir() + "/syd.sock";
    CSyndrelEngine::Options o;
    o.socketPath = path;
    o.chunkSize = 4;
    engine = std::make_unique<CSyndrelEngine>(o);
    ASSERT_TRUE(engine->Start());
    handle = SydWire::NewLinkHandle();
    fd = SydSocket::Connect(path, handle, &engineHandle, 5000);
    ASSERT_GE(fd, 0);
  }
  void TearDown() override {
    if (fd >= 0) close(fd);
    engine->Stop();
  }
  SydWire::Frame Request(uint32_t code, uint32_t arg) {
    EXPECT_TRUE(SydSocket::SendFrame(fd, {SydWire::kTagRequest, handle, SydWire::Pack(code, arg, 0)}));
    return Next();
  }
  SydWire::Frame Next() {
    EXPECT_TRUE(SydSocket::WaitReadable(fd, 5000));
    return SydSocket::ReceiveFrame(fd).value_or(SydWire::Frame{});
  }
  void Post(uint32_t code, uint32_t arg) {
    ASSERT_TRUE(SydSocket::SendFrame(fd, {SydWire::kTagRequest, handle, SydWire::Pack(code, arg, 0)}));
  }
  // The request memory holds bytes (the previous block is let go).
  void Put(const Bytes& bytes) {
    request = std::make_unique<CSharedBlock>();
    ASSERT_TRUE(request->Create(SydWire::BlockName("SYD_RAW_F_", handle), bytes.size()));
    std::copy(bytes.begin(), bytes.end(), request->Data());
  }
  SydWire::Frame OpenLine() {
    const std::string text = SydWire::JoinConnection({"ASK", "always", "IRASK", "COM2", "", ""});
    Put(Bytes(text.begin(), text.end() + 1));
    return Request(2, 0);
  }
  // The chunk of the reply memory.
  std::string Chunk() {
    CSharedBlock b;
    Bytes chunk;
    EXPECT_TRUE(b.Open(SydWire::BlockName("SYD_RAW_B_", handle)) && b.ReadBlock(chunk, SydWire::kMaxChunk));
    return std::string(chunk.begin(), chunk.end());
  }
  std::unique_ptr<CSharedBlock> request;
  std::string path;
  std::unique_ptr<CSyndrelEngine> engine;
  uint32_t handle = 0, engineHandle = 0;
  int fd = -1;
};

TEST_F(EngineWire, EveryRequestGetsItsReplyAndDataComesInAcknowledgedChunks) {
  EXPECT_EQ(Request(0, 0).lParam, SydWire::Pack(0, 1, 0));

  const SydWire::Frame opened = OpenLine();
  const std::string text = SydWire::JoinConnection({"ASK", "always", "IRASK", "COM2", "", ""});
  EXPECT_EQ(opened.wParam, engineHandle);
  EXPECT_EQ(SydWire::CodeOf(opened.lParam), 2u);
  EXPECT_EQ(SydWire::ArgOf(opened.lParam), 1u);
  EXPECT_EQ(SydWire::ValueOf(opened.lParam), 1u);
  EXPECT_EQ(engine->Connections(), std::vector<std::string>{text});

  CSharedBlock ctl;
  const Bytes record = SydWire::EncodeControl(103, 2);
  ASSERT_TRUE(ctl.Create(SydWire::BlockName("SYD_RAW_F_", handle), record.size()));
  std::copy(record.begin(), record.end(), ctl.Data());
  EXPECT_EQ(Request(7, 0).lParam, SydWire::Pack(7, 1, 0));
  EXPECT_EQ(engine->Controls(), (std::vector<std::pair<int32_t, int32_t>>{{103, 2}}));

  CSharedBlock data;
  const Bytes block = SydWire::EncodeBlock("rec1\r\n", 6);
  ASSERT_TRUE(data.Create(SydWire::BlockName("SYD_RAW_F_", handle), block.size()));
  std::copy(block.begin(), block.end(), data.Data());
  EXPECT_EQ(Request(4, 0).lParam, SydWire::Pack(4, 1, 0));
  EXPECT_EQ(engine->Received(), std::vector<std::string>{"rec1\r\n"});

  // Six bytes and the end mark in chunks of four: the second only after
  // the first was acknowledged.
  engine->Deliver("abcdef");
  std::string got;
  for (int i = 0; i < 2; ++i) {
    const SydWire::Frame r = Next();
    ASSERT_EQ(SydWire::CodeOf(r.lParam), 5u);
    CSharedBlock b;
    ASSERT_TRUE(b.Open(SydWire::BlockName("SYD_RAW_B_", handle)));
    Bytes chunk;
    ASSERT_TRUE(b.ReadBlock(chunk, SydWire::kMaxChunk));
    got.append(chunk.begin(), chunk.end());
    EXPECT_FALSE(SydSocket::WaitReadable(fd, 50));
    ASSERT_TRUE(SydSocket::SendFrame(fd, {SydWire::kTagRequest, handle, SydWire::Pack(5, 1, 0)}));
  }
  EXPECT_EQ(got, "abcdef\x1A");

  EXPECT_EQ(Request(3, 0).lParam, SydWire::Pack(3, 1, 0));
  EXPECT_EQ(Request(8, 0).lParam, SydWire::Pack(8, 1, 0));
  EXPECT_EQ(Request(1, 0).lParam, SydWire::Pack(1, 1, 0));
}

TEST_F(EngineWire, RequestsUnderAnotherHandleAndBadConnectionsAreRefused) {
  ASSERT_TRUE(SydSocket::SendFrame(fd, {SydWire::kTagRequest, handle + 1, SydWire::Pack(0, 0, 0)}));
  EXPECT_FALSE(SydSocket::WaitReadable(fd, 200));  // not served
  CSharedBlock conn;
  const std::string text = "\"ASK\" \"never\"";
  ASSERT_TRUE(conn.Create(SydWire::BlockName("SYD_RAW_F_", handle), text.size() + 1));
  std::copy(text.begin(), text.end() + 1, conn.Data());
  EXPECT_EQ(Request(2, 0).lParam, SydWire::Pack(2, 0, 0));
}

}  // namespace

namespace {

// The abort stops what is under way on its line, and only that: a data
// block that reached the engine with it is never handed to the organizer
// (reply 4 with result 0 comes before reply 8), also when the engine was
// stopped while both came; a block handed on before the abort stays; the
// rest of a text being delivered is not sent, and the next text comes
// whole.
TEST_F(EngineWire, AnAbortStopsWhatIsUnderWayOnItsLineAndNothingElse) {
  OpenLine();
  const std::string block = "stopped\r\n";
  Put(SydWire::EncodeBlock(block.data(), block.size()));
  engine->Pause();
  Post(4, 0);
  Post(8, 0);
  engine->Resume();
  EXPECT_EQ(Next().lParam, SydWire::Pack(4, 0, 0));
  EXPECT_EQ(Next().lParam, SydWire::Pack(8, 1, 0));
  EXPECT_TRUE(engine->Received().empty());

  const std::string sent = "sent\r\n";
  Put(SydWire::EncodeBlock(sent.data(), sent.size()));
  EXPECT_EQ(Request(4, 0).lParam, SydWire::Pack(4, 1, 0));
  EXPECT_EQ(Request(8, 0).lParam, SydWire::Pack(8, 1, 0));
  EXPECT_EQ(engine->Received(), std::vector<std::string>{sent});

  // Chunks of four: the first of "abcdefghij" is on its way when the abort
  // comes; after the abort's answer only the next text comes.
  engine->Deliver("abcdefghij");
  engine->Deliver("xyz");
  ASSERT_EQ(SydWire::CodeOf(Next().lParam), 5u);
  EXPECT_EQ(Chunk(), "abcd");
  EXPECT_EQ(Request(8, 0).lParam, SydWire::Pack(8, 1, 0));
  Post(5, 1);
  ASSERT_EQ(SydWire::CodeOf(Next().lParam), 5u);
  EXPECT_EQ(Chunk(), "xyz\x1A");
  Post(5, 1);
  EXPECT_FALSE(SydSocket::WaitReadable(fd, 100));  // nothing more
}

}  // namespace
