// The nalvweb command line: its subcommands, their options and --help, and the exit code.
#pragma once

// Parses the arguments and runs the subcommand they name. The exit code: that of the
// subcommand, 0 after --help, 2 for arguments that cannot be used.
int run_command_line(int argc, char** argv);
