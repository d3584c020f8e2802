// Libraries: LoadLibrary / GetProcAddress / FreeLibrary / GetModuleHandle over dlopen, and the
// module entries of the layer itself and of the running program.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "kernel.h"
#include "module_table.h"
#include "user/module_classes.h"
#include "user/resource_table.h"

namespace {

using platform::Module;

constexpr size_t kMaxModuleName = 64;

// Module names that stand for the layer itself; "PDF" is the driver of its PDF printer (PDF.DRV).
const char* const kLayerNames[] = {"KERNEL", "USER", "GDI", "KEYBOARD", "COMMDLG", "SHELL", "PDF"};

bool isLayerName(const std::string& name) {
  for (const char* layer : kLayerNames)
    if (name == layer) return true;
  return false;
}

bool isRegularFile(const std::string& path) {
  return access(path.c_str(), R_OK) == 0;
}

// The entry whose dlopen handle is `library`, or 0. Caller holds the registry's mutex.
HINSTANCE findByLibrary(platform::ModuleRegistry& registry, void* library) {
  HINSTANCE found = 0;
  registry.modules.forEach([&](HANDLE handle, const Module& module) {
    if (!found && module.library == library) found = handle;
  });
  return found;
}

// A live module (not an ended program) named `name`, or 0. Caller holds the mutex.
HINSTANCE findByName(platform::ModuleRegistry& registry, const std::string& name) {
  HINSTANCE found = 0;
  registry.modules.forEach([&](HANDLE handle, const Module& module) {
    if (!found && module.name == name && !module.ended) found = handle;
  });
  return found;
}

// Registers a library that is already open (its dlopen handle in `library`, one reference that
// the entry takes over), or counts one more use of its entry. Answers the handle, or 8 when
// the table is full. Caller holds the mutex.
HINSTANCE enter(platform::ModuleRegistry& registry, void* library, Module::Kind kind, const std::string& name,
                const std::string& hostPath) {
  if (HINSTANCE existing = findByLibrary(registry, library)) {
    Module* module = registry.modules.find(existing);
    ++module->usage;
    dlclose(library);  // the entry keeps the reference it already holds
    return existing;
  }
  Module module;
  module.kind = kind;
  module.name = name;
  module.hostPath = hostPath;
  module.library = library;
  HINSTANCE handle = registry.modules.issue(std::move(module));
  if (!handle) {
    dlclose(library);
    return 8;
  }
  return handle;
}

// The module name of a host library file: "/x/lib/libplatform.so" -> "PLATFORM".
std::string libraryModuleName(const std::string& path) {
  std::string file = path.substr(path.rfind('/') + 1);
  if (file.rfind("lib", 0) == 0) file.erase(0, 3);
  return platform::moduleStem(file.c_str());
}

// The host file of the shared object holding `address`.
std::string hostFileOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return "";
  return info.dli_fname;
}

// The layer's own entry, made on first use. Caller holds the mutex.
HINSTANCE layerModule(platform::ModuleRegistry& registry) {
  static HINSTANCE handle = [&registry] {
    std::string path = hostFileOf(reinterpret_cast<const void*>(&LoadLibrary));
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    return library ? enter(registry, library, Module::kPinned, libraryModuleName(path), path) : HINSTANCE(0);
  }();
  return handle;
}

// The running program's entry, made on first use. Caller holds the mutex.
HINSTANCE programModule(platform::ModuleRegistry& registry) {
  static HINSTANCE handle = [&registry] {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = length > 0 ? std::string(path, size_t(length)) : std::string();
    HINSTANCE self = enter(registry, dlopen(nullptr, RTLD_NOW), Module::kPinned, platform::moduleStem(exe.c_str()), exe);
    if (Module* module = registry.modules.find(self)) module->executable = true;
    return self;
  }();
  return handle;
}

// A library whose code is linked into the program itself (a build tool, a test of the library's
// internals) has no file of its own; the resources it registered under its name make it a
// module, pinned, whose entries are those the program exports. 0 when no resources carry the
// name. Caller holds the mutex.
HINSTANCE linkedLibraryModule(platform::ModuleRegistry& registry, const std::string& name) {
  if (!user::hasLibraryResources(name)) return 0;
  Module module;
  module.kind = Module::kPinned;
  module.name = name;
  module.hostPath = registry.modules.find(programModule(registry))->hostPath;
  module.library = dlopen(nullptr, RTLD_NOW);
  HINSTANCE handle = registry.modules.issue(std::move(module));
  return handle < 32 ? 0 : handle;
}

}  // namespace

PLT_API HINSTANCE PltProgramInstance() {
  platform::ModuleRegistry& registry = platform::moduleRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  return programModule(registry);
}

PLT_API HINSTANCE LoadLibrary(LPCSTR libFileName) {
  std::string name = platform::moduleStem(libFileName);
  if (name.empty() || name.size() > kMaxModuleName) return 20;
  platform::ModuleRegistry& registry = platform::moduleRegistry();
  if (isLayerName(name)) {
    std::lock_guard<std::mutex> guard(registry.mutex);
    HINSTANCE layer = layerModule(registry);
    if (Module* module = registry.modules.find(layer)) ++module->usage;
    return layer;
  }
  std::string directory = platform::programDirectory();
  std::string path = platform::searchFile({directory + "/../lib", directory}, "PELTRA_LIBPATH",
                                     "lib" + platform::lowerCase(name) + ".so", isRegularFile);
  if (path.empty()) return 2;
  // A library's start-up code runs inside dlopen and may call back into the layer (its own
  // GetModuleHandle, RegisterClass, LoadBitmap): dlopen runs without the registry's lock.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return 11;
  std::lock_guard<std::mutex> guard(registry.mutex);
  layerModule(registry);  // so that loading the layer by its file name finds the layer's entry
  return enter(registry, library, Module::kLibrary, name, path);
}

PLT_API void FreeLibrary(HINSTANCE instance) {
  platform::ModuleRegistry& registry = platform::moduleRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  Module* module = registry.modules.find(instance);
  if (!module || module->kind == Module::kProgram) return;
  if (module->kind == Module::kPinned) {
    if (module->usage > 1) --module->usage;
    return;
  }
  if (--module->usage > 0) return;
  // Windows of its classes still alive keep the library's code mapped (their procedures are in it).
  if (user::unregisterClassesOf(instance)) dlclose(module->library);
  registry.modules.release(instance);
}

namespace {
// The name listed for `ordinal` in the library's ordinal table, or NULL.
const char* nameOfOrdinal(void* library, WORD ordinal) {
  auto table = static_cast<const PLTORDINAL*>(dlsym(library, "PLTORDINALS"));
  if (!table) return nullptr;
  for (; table->name; ++table)
    if (table->ordinal == ordinal) return table->name;
  return nullptr;
}
}  // namespace

PLT_API FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName) {
  void* library;
  {
    platform::ModuleRegistry& registry = platform::moduleRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    Module* entry = registry.modules.find(module);
    if (!entry || !entry->library) return nullptr;
    library = entry->library;
  }
  if (IS_INTRESOURCE(procName)) {
    procName = nameOfOrdinal(library, static_cast<WORD>(reinterpret_cast<uintptr_t>(procName)));
    if (!procName) return nullptr;
  }
  void* symbol = dlsym(library, procName);
  if (!symbol) {
    std::string upper(procName);
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    symbol = dlsym(library, upper.c_str());
  }
  return reinterpret_cast<FARPROC>(symbol);
}

PLT_API HMODULE GetModuleHandle(LPCSTR moduleName) {
  platform::ModuleRegistry& registry = platform::moduleRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  if (!moduleName) return programModule(registry);
  std::string name = platform::moduleStem(moduleName);
  if (name.empty() || name.size() > kMaxModuleName) return 0;
  if (isLayerName(name)) return layerModule(registry);
  layerModule(registry);
  programModule(registry);
  if (HINSTANCE found = findByName(registry, name)) return found;
  // A library linked into the program is loaded without LoadLibrary: find it by its file name.
  void* library = dlopen(("lib" + platform::lowerCase(name) + ".so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!library) return linkedLibraryModule(registry, name);
  struct link_map* map = nullptr;
  std::string path = dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map ? map->l_name : "";
  HINSTANCE handle = enter(registry, library, Module::kPinned, name, path);
  return handle < 32 ? 0 : handle;
}

PLT_API int GetModuleUsage(HINSTANCE instance) {
  platform::ModuleRegistry& registry = platform::moduleRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  Module* module = registry.modules.find(instance);
  if (!module) return 0;
  if (module->kind == Module::kProgram) return platform::programRunning(registry, instance) ? 1 : 0;
  return module->usage;
}

PLT_API int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string hostPath, name;
  bool executable;
  {
    platform::ModuleRegistry& registry = platform::moduleRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    Module* module = registry.modules.find(instance);
    if (!module) return 0;
    hostPath = module->hostPath;
    name = module->name;
    executable = module->executable;
  }
  std::string directory = hostPath.substr(0, hostPath.rfind('/'));
  char dos[DOS_MAX_PATH];
  if (HostToDosPath(directory.empty() ? "/" : directory.c_str(), dos, sizeof dos) != 0) return 0;
  std::string full(dos);
  if (full.back() != '\\') full += '\\';
  full += name + (executable ? ".EXE" : ".DLL");
  int length = int(std::min(full.size(), size_t(size - 1)));
  std::memcpy(buffer, full.data(), size_t(length));
  buffer[length] = '\0';
  return length;
}
