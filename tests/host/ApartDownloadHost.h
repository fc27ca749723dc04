// A ready library with the printer simulator, as FontDownloadHost has it, in
// a /dev/shm of its own (POSIX): for the hosts whose threads may hold the
// machine-wide event mutex for long or end while holding it.
#pragma once

#include "FontDownloadHost.h"
#include "PrivateShm.h"

class ApartDownloadHost : public FontDownloadHost {
 protected:
  void SetUp() override {
    const std::string apart = shm_.Enter();
    if (!apart.empty()) GTEST_SKIP() << apart;
    started_ = true;
    FontDownloadHost::SetUp();
  }
  void TearDown() override {
    if (started_) FontDownloadHost::TearDown();
  }

  // How many times the library has freed an ended worker.
  size_t FreedCount() const { return LogLinesStartingWith(kSupervisorLine).size(); }

 private:
  PrivateShm shm_;
  bool started_ = false;
};
