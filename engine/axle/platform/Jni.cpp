/*
 * Keeps the one Java VM pointer the host hands over and builds static method lookups and Java
 * strings on it. A lookup goes through getEnv, which attaches the calling thread when the VM does
 * not know it yet and marks a thread-local object so that the thread is detached when it ends.
 * Strings are decoded from UTF-8 one character at a time and encoded again in the VM's modified
 * form. setJavaVM has to come first, since without a VM getEnv gives null and lookups fail.
 */
#include "axle/platform/Jni.h"

#ifdef AXLE_HAVE_JNI

#include <atomic>

#include "axle/platform/Log.h"

namespace axle {
namespace {

// Atomic because getEnv and the thread-exit destructors read it on whatever thread they run, while
// the host may change it on another.
std::atomic<JavaVM*> gVm{nullptr};

// Detaches, when its thread ends, a thread that getEnv attached.
struct ThreadAttachment {
    // Stays null on a thread that was already attached when getEnv asked, so such a thread is not
    // detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // Once the VM has been forgotten or replaced, the remembered pointer no longer matches and
        // is not called.
        if (vm && vm == gVm.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

constexpr char32_t kReplacement = 0xFFFD;

// Reads one character at text[i] and moves past it. A malformed sequence (bad lead
// byte, overlong form, surrogate, beyond U+10FFFF, cut short) reads as one U+FFFD
// per maximal bad prefix, as Unicode recommends.
char32_t decodeUtf8(const std::string& text, std::size_t& i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // The lead byte narrows the range of the second byte alone: after E0 a byte below A0 would be
    // overlong, after ED one above 9F a surrogate, after F0 one below 90 overlong, and after F4
    // one above 8F beyond U+10FFFF. Later bytes get the full 80..BF range back.
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size() || byte(i + k) < low || byte(i + k) > high) {
            // Skips just the bytes accepted so far, so the offending byte is read again as a lead:
            // E2 82 41 gives one U+FFFD and then "A".
            i += k;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    i += length;
    return cp;
}

// Zero falls through to the two-byte branch and becomes C0 80, so the output holds no zero byte
// and c_str() in newStringUTF passes the whole text.
void appendUnit(std::string& out, char32_t unit) {
    if (unit != 0 && unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

}  // namespace

void Jni::setJavaVM(JavaVM* vm) { gVm = vm; }

JavaVM* Jni::getJavaVM() { return gVm; }

JNIEnv* Jni::getEnv() {
    JavaVM* vm = gVm;
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED || vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        log::error("Jni: cannot attach this thread to the Java VM (%d)", static_cast<int>(status));
        return nullptr;
    }
    tAttachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool Jni::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* method, const char* signature) {
    info = JniMethodInfo{};
    if (!classPath || !method || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) {
        log::error("Jni: no Java VM for %s.%s", classPath, method);
        return false;
    }
    // Any JNI call made while an exception is pending is undefined; one may be left by a caller's Java call.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        log::error("Jni: cleared a Java exception left pending before looking up %s.%s", classPath, method);
    }
    jclass classID = env->FindClass(classPath);
    if (!classID) {
        env->ExceptionClear();
        log::error("Jni: class %s not found", classPath);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, method, signature);
    if (!methodID) {
        env->ExceptionClear();
        // The caller gets no info to release the class with on this path, so the local reference
        // is dropped here.
        env->DeleteLocalRef(classID);
        log::error("Jni: static method %s.%s%s not found", classPath, method, signature);
        return false;
    }
    info = JniMethodInfo{env, classID, methodID};
    return true;
}

std::string Jni::toModifiedUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = decodeUtf8(utf8, i);
        if (cp < 0x10000) {
            appendUnit(out, cp);
        } else {
            // U+1F600 leaves 0xF600: the top ten bits 0x3D give D83D, the low ten 0x200 give DE00,
            // and each half is then written as three bytes.
            cp -= 0x10000;
            appendUnit(out, 0xD800 + (cp >> 10));
            appendUnit(out, 0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

jstring Jni::newStringUTF(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    return env->NewStringUTF(toModifiedUtf8(utf8).c_str());
}

}  // namespace axle

#endif
