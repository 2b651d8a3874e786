#pragma once
// A shared library opened at run time (dlopen) rather than linked: for the
// parts of the desktop game a run may never use, so that a run without them
// maps none of their code. Once opened a library stays loaded for the rest
// of the process (SDL keeps threads and exit hooks; closing it under them is
// unsafe), so the addresses Find returns stay valid for as long as anything
// can call them.
#include <memory>
#include <string>

namespace cs {

class SharedLibrary {
 public:
  // Opens `file`, a file name searched as the dynamic linker searches (for
  // instance "libSDL2-2.0.so.0"), or a path. Null, with the loader's reason
  // in `error`, when it cannot be opened.
  static std::unique_ptr<SharedLibrary> Open(const std::string& file, std::string& error);

  // The address of `symbol`, null when the library has none.
  void* Find(const char* symbol) const;
  // Sets the function pointer `fn` to `symbol`; false, with the symbol's name
  // added to `missing`, when the library has none.
  template <class Fn>
  bool Bind(Fn& fn, const char* symbol, std::string& missing) const {
    fn = reinterpret_cast<Fn>(Find(symbol));
    if (!fn) missing += (missing.empty() ? "" : ", ") + std::string(symbol);
    return fn != nullptr;
  }
  const std::string& file() const { return file_; }

  // A table of functions (`Table`, a struct of function pointers) bound from
  // one library, made once and kept for the process like the library.
  template <class Table>
  struct Bound {
    std::unique_ptr<SharedLibrary> library;
    Table functions;
    std::string error;  // why it is not ok
    bool ok = false;
  };
  // Opens `file` and fills a new table with `bindAll(library, table,
  // missing)`, which binds every function and returns false when one is
  // missing (its names added to `missing`). Never freed: see above.
  template <class Table, class BindAll>
  static const Bound<Table>* OpenTable(const char* file, BindAll bindAll) {
    auto* bound = new Bound<Table>;
    bound->library = Open(file, bound->error);
    if (!bound->library) return bound;
    std::string missing;
    bound->ok = bindAll(*bound->library, bound->functions, missing);
    if (!bound->ok) bound->error = std::string(file) + " lacks " + missing;
    return bound;
  }
  // The table, or null with its error in `error` (when given).
  template <class Table>
  static const Table* Result(const Bound<Table>& bound, std::string* error) {
    if (!bound.ok && error) *error = bound.error;
    return bound.ok ? &bound.functions : nullptr;
  }

 private:
  SharedLibrary(void* handle, std::string file) : handle_(handle), file_(std::move(file)) {}

  void* handle_;  // never closed, see above
  std::string file_;
};

}  // namespace cs
