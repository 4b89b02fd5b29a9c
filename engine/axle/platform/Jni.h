#pragma once
// Static calls into a Java VM, when the engine is built with a JDK (AXLE_HAVE_JNI).
// The host hands over its VM once; every lookup runs on the calling thread, which is
// attached to the VM on first use and detached when it ends.

#ifdef AXLE_HAVE_JNI

#include <jni.h>

#include <string>

namespace axle {

// A looked-up static method. classID is a local reference owned by the caller
// (DeleteLocalRef it after the call); methodID needs no release.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class Jni {
public:
    Jni() = delete;

    // The VM to call into; null forgets it (lookups then fail).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread if needed; null without a VM.
    static JNIEnv* getEnv();

    // Finds a static method by class path ("com/example/Name"), name and signature.
    // On failure returns false with info cleared, no Java exception left pending,
    // and one log line naming what was missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature);

    // A Java string from UTF-8 text. Bytes that are not UTF-8 arrive as U+FFFD, so
    // no input can hand the VM malformed text. Returns a local reference.
    static jstring newStringUTF(JNIEnv* env, const std::string& utf8);
    // The VM's own encoding: NUL as C0 80 and characters beyond U+FFFF as surrogate pairs.
    static std::string toModifiedUtf8(const std::string& utf8);
};

}  // namespace axle

#endif
