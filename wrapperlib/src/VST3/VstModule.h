#pragma once
// Process-wide state of the loaded plug-in module: the handle the host loaded it
// with, the folder it lies in, and the count of users that InitDll/ExitDll keep.
#include <string>
#include <string_view>

namespace Velbrin::WrapperLib {

class VstModule {
public:
    // One more user; the first one runs the module's initialisation hook. Always true.
    static bool InitDll();
    // One user less; the last one runs the de-initialisation hook. False once the
    // count has gone negative (more exits than entries).
    static bool ExitDll();
    static int GetUserCount();

    // Frees what the plug-in's instances share for the life of the module (the
    // descriptions read, the resource folders): the module must leave nothing behind
    // when it is unloaded. The next instance builds it all again. Called when the
    // last user exits and when the module is unloaded; no instance may remain.
    static void ReleaseProcessState();

    // The handle the host passed to ModuleEntry (null until then).
    static void SetModuleHandle(void* handle);
    static void* GetModuleHandle();

    // Stores the folder of the shared object that holds this address (called when
    // the module is loaded).
    static void StoreModuleFolderOf(const void* addressInModule);
    // The module's folder with its trailing '/', empty when unknown.
    static std::string GetModuleFolder();
    static void SetModuleFolder(std::string folder);

    // The path cut after its last '/' (the folder with its trailing '/'); empty when
    // the path holds no '/'.
    static std::string FolderOfPath(std::string_view path);
};

} // namespace Velbrin::WrapperLib
