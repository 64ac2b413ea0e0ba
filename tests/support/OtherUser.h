#pragma once
// Permission tests as another local user. The tests run as root, who may read
// everything; what another user's folder or file does to the program is seen
// only by a process that has dropped to an ordinary user ("nobody" here).
//
//   std::string out;
//   ASSERT_TRUE(RunAsOtherUser([] { return WhatTheCodeSees(); }, &out));
//
// The work runs in a forked child with that user's ids; its text comes back
// through a pipe. A test that needs root to set the scene skips without it.
#include <sys/types.h>

#include <functional>
#include <string>

inline constexpr uid_t kOtherUserId = 65534;
inline constexpr gid_t kOtherGroupId = 65534;

// Drops this process to kOtherUserId / kOtherGroupId (groups cleared); false
// when it could not. For a child process only (QProcess's child modifier).
bool DropToOtherUser();

// Runs work in a forked child that dropped to the other user and hands back
// its text; false when the child could not drop or did not end normally.
bool RunAsOtherUser(const std::function<std::string()>& work, std::string* out);

// Hands the path (and, for a folder, everything in it) to the other user.
void GiveToOtherUser(const std::string& path);
