#pragma once

// The exit codes of a command-line run (also listed by --help and in the README).
namespace CliExitCodes {
// Done; --check: every ticked (or named) product is up to date.
constexpr int kOk = 0;
// Something failed: the server was not reached, its version list names no version, a download or
// an install failed, another Trevolan works on the program folder.
constexpr int kError = 1;
// The command line itself is wrong: an unknown option or product, a missing acknowledgement.
constexpr int kUsage = 2;
// --check: an update is offered for at least one product.
constexpr int kUpdateOffered = 10;
} // namespace CliExitCodes
