// The named objects of the library's two mutexes as files of /dev/shm
// (POSIX): their names, and which object lies under a name and which one
// this process maps.  Shared by the tests and the probes.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

inline const std::string kMutexNames[] = {"LOG_Mutex_0E6D16E74D5F41099016BA0F1AD3D876",
                                          "CED_Mutex_EAB51DB13819401C8A286A5ACFB36558"};

inline std::string ShmPath(const std::string& name) { return "/dev/shm/" + name; }

// The inode of the object under the name; 0 when there is none.
inline ino_t InodeUnder(const std::string& name) {
  struct stat st {};
  return stat(ShmPath(name).c_str(), &st) == 0 ? st.st_ino : 0;
}

// The inode of the object of that name that this process maps; 0 when it
// maps none.  An object removed from its name shows as "(deleted)" and does
// not count.
inline ino_t InodeMapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string address, perms, offset, device, path;
    ino_t inode = 0;
    fields >> address >> perms >> offset >> device >> inode;
    std::getline(fields >> std::ws, path);
    if (path == ShmPath(name)) return inode;
  }
  return 0;
}
