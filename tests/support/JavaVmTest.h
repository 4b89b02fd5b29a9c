#pragma once
// A real Java VM for the game's JNI tests, one per process (HotSpot cannot be made
// twice), with the classes of VROOMLY_JAVA_CLASS_PATH and -Xcheck:jni on. The VM's
// own messages are caught: a test fails when the checks complain, for instance
// about local references left behind.

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "axle/platform/Jni.h"
#include "axle/platform/Log.h"

namespace vroomly::testing {

class JavaVmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string classPath = std::string("-Djava.class.path=") + VROOMLY_JAVA_CLASS_PATH;
        std::string checks = "-Xcheck:jni";
        std::string hook = "vfprintf";
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {checks.data(), nullptr},
                                  {hook.data(), reinterpret_cast<void*>(&captureVmOutput)}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&sVm, &env, &args) != JNI_OK) sVm = nullptr;
        sEnv = static_cast<JNIEnv*>(env);
    }
    static void TearDownTestSuite() {
        axle::Jni::setJavaVM(nullptr);
        if (sVm) sVm->DestroyJavaVM();
        sVm = nullptr;
        sEnv = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(sVm, nullptr) << "no Java VM with class path " << VROOMLY_JAVA_CLASS_PATH;
        axle::Jni::setJavaVM(sVm);
        takeVmOutput();
        axle::log::setEchoToStderr(false);
    }
    void TearDown() override {
        axle::log::setEchoToStderr(true);
        if (sEnv) {
            EXPECT_FALSE(sEnv->ExceptionCheck());
        }
        EXPECT_EQ(takeVmOutput(), "") << "the VM's JNI checks complained";
    }

    // A static int()I or long()J of a class, called with plain JNI (the helper under test stays out).
    static jint callInt(const char* classPath, const char* method) {
        jclass cls = sEnv->FindClass(classPath);
        jint value = sEnv->CallStaticIntMethod(cls, sEnv->GetStaticMethodID(cls, method, "()I"));
        expectNoException(method);
        sEnv->DeleteLocalRef(cls);
        return value;
    }
    static jlong callLong(const char* classPath, const char* method) {
        jclass cls = sEnv->FindClass(classPath);
        jlong value = sEnv->CallStaticLongMethod(cls, sEnv->GetStaticMethodID(cls, method, "()J"));
        expectNoException(method);
        sEnv->DeleteLocalRef(cls);
        return value;
    }
    // A static String method, as UTF-8; "<null>" for null.
    static std::string callText(const char* classPath, const char* method, const char* signature, jint index = 0) {
        jclass cls = sEnv->FindClass(classPath);
        jmethodID id = sEnv->GetStaticMethodID(cls, method, signature);
        auto text =
            static_cast<jstring>(std::string(signature).starts_with("(I") ? sEnv->CallStaticObjectMethod(cls, id, index)
                                                                          : sEnv->CallStaticObjectMethod(cls, id));
        expectNoException(method);
        std::string out = "<null>";
        if (text) {
            const char* chars = sEnv->GetStringUTFChars(text, nullptr);
            out = chars;
            sEnv->ReleaseStringUTFChars(text, chars);
            sEnv->DeleteLocalRef(text);
        }
        sEnv->DeleteLocalRef(cls);
        return out;
    }

    static void expectNoException(const char* method) {
        if (!sEnv->ExceptionCheck()) return;
        sEnv->ExceptionDescribe();
        sEnv->ExceptionClear();
        ADD_FAILURE() << method << " threw";
    }

    static inline JavaVM* sVm = nullptr;
    static inline JNIEnv* sEnv = nullptr;

    // What the VM printed since the last call (its threads may print too).
    static std::string takeVmOutput() {
        std::lock_guard<std::mutex> lock(vmOutputMutex());
        return std::exchange(vmOutput(), {});
    }

private:
    static std::string& vmOutput() {
        static std::string output;
        return output;
    }
    static std::mutex& vmOutputMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
        char buffer[1024];
        int n = std::vsnprintf(buffer, sizeof buffer, format, args);
        std::lock_guard<std::mutex> lock(vmOutputMutex());
        vmOutput() += buffer;
        return n;
    }
};

}  // namespace vroomly::testing
