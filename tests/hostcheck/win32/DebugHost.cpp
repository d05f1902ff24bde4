// tests/hostcheck/win32/DebugHost.cpp
// Runs a program as its debugger and records every OutputDebugStringA of
// the whole run, unload and exit included, byte for byte.
//
// Usage: zarvo_debug_host OUTPUT PROGRAM [ARGS...]
// PROGRAM without a directory is taken from this program's directory.
// Exit status: the program's, or 90 when it raised a debugger break or
// died of an exception.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Quotes one argument so that the usual Windows argument parsing gives it back unchanged.
// Backslashes are special only before a quote, so they are counted and written once the next
// character is known.
std::string Quote(const std::string& arg) {
  // An empty argument is quoted too, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
    return arg;
  }
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    // A run of n backslashes before a quote becomes 2n + 1: the pairs stand for the run and the
    // last one escapes the quote. Thus a"b becomes "a\"b".
    if (c == '"')
      out.append(slashes * 2 + 1, '\\');
    else
      out.append(slashes, '\\');
    slashes = 0;
    out += c;
  }
  // Trailing backslashes are doubled because the closing quote follows them.
  out.append(slashes * 2, '\\');
  return out + "\"";
}

std::string ProgramPath(const std::string& name) {
  if (name.find_first_of("/\\:") != std::string::npos) return name;
  char self[MAX_PATH + 1] = {0};
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  // If the call fails, n is 0 and dir is empty. The substr below then gives an empty string and
  // the bare name is returned.
  std::string dir(self, n <= MAX_PATH ? n : 0);
  return dir.substr(0, dir.find_last_of('\\') + 1) + name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: zarvo_debug_host OUTPUT PROGRAM [ARGS...]\n");
    return 2;
  }
  std::string program = ProgramPath(argv[2]);
  std::string command = Quote(program);
  for (int i = 3; i < argc; ++i) command += " " + Quote(argv[i]);
  // CreateProcessA takes the command line as a non-const pointer, hence the copy with its own
  // terminator.
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // TRUE lets the program inherit the standard handles. Processes that it starts itself are not
  // debugged.
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                      DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr, &startup,
                      &process)) {
    fprintf(stderr, "zarvo_debug_host: cannot start %s (error %lu)\n",
            program.c_str(), GetLastError());
    return 2;
  }

  std::string output;
  bool loaderBreakSeen = false;
  int breaks = 0;
  bool crashed = false;
  DWORD exitCode = 0;
  for (bool running = true; running;) {
    DEBUG_EVENT event;
    if (!WaitForDebugEvent(&event, INFINITE)) break;
    DWORD reply = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        // The debugger owns this file handle and must close it, as for each loaded DLL.
        if (event.u.CreateProcessInfo.hFile) {
          CloseHandle(event.u.CreateProcessInfo.hFile);
        }
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
        break;
      case OUTPUT_DEBUG_STRING_EVENT: {
        const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
        // The length counts the terminator; wide strings do not occur here.
        if (!info.fUnicode && info.nDebugStringLength > 0) {
          std::vector<char> text(info.nDebugStringLength);
          SIZE_T read = 0;
          ReadProcessMemory(process.hProcess, info.lpDebugStringData,
                            text.data(), text.size(), &read);
          // Drops the terminator: "abc" arrives with length 4 and adds 3 bytes.
          if (read > 0) output.append(text.data(), read - 1);
        }
        break;
      }
      case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_DEBUG_INFO& info = event.u.Exception;
        if (info.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT) {
          // The loader's break at start-up is not the program's.
          if (loaderBreakSeen) ++breaks;
          loaderBreakSeen = true;
        } else {
          // A first chance may still be handled by the program itself. A second chance means that
          // nothing handled it.
          if (!info.dwFirstChance) crashed = true;
          // Lets the program's own handlers run, where DBG_CONTINUE would swallow the exception.
          reply = DBG_EXCEPTION_NOT_HANDLED;
        }
        break;
      }
      case EXIT_PROCESS_DEBUG_EVENT:
        exitCode = event.u.ExitProcess.dwExitCode;
        // The event is still continued below before the loop ends, so the process can finish
        // exiting.
        running = false;
        break;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, reply);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  // Binary mode keeps line ends as they were sent.
  FILE* file = fopen(argv[1], "wb");
  if (file == nullptr ||
      fwrite(output.data(), 1, output.size(), file) != output.size() ||
      fclose(file) != 0) {
    fprintf(stderr, "zarvo_debug_host: cannot write %s\n", argv[1]);
    return 2;
  }
  if (breaks > 0 || crashed) {
    fprintf(stderr, "zarvo_debug_host: %d debugger break(s)%s\n", breaks,
            crashed ? ", an unhandled exception" : "");
    return 90;
  }
  return static_cast<int>(exitCode);
}
