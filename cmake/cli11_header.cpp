// The one compilation that makes the shared precompiled CLI11 header (cmake/NalvCli11.cmake).
