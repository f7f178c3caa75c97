// The replay of a fuzz target without libFuzzer: a main that hands every file
// of the given folders (and files) to LLVMFuzzerTestOneInput, one after
// another, as libFuzzer hands a corpus over when it starts. Built by the
// ordinary compiler with the tests, so that a broken property, a sanitizer's
// report or a crash on a seed or on a saved finding fails ./test.sh, not only
// a fuzzing campaign.
//   <target>_prehrani FOLDER_OR_FILE...   (a path that does not exist is skipped)
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t velikost);

int main(int argc, char* argv[])
{
    QStringList soubory;
    for (int i = 1; i < argc; ++i) {
        const QString cesta = QFile::decodeName(argv[i]);
        const QFileInfo info(cesta);
        if (info.isDir()) {
            QStringList vSlozce;
            QDirIterator it(cesta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                vSlozce.append(it.next());
            vSlozce.sort();
            soubory += vSlozce;
        } else if (info.isFile()) {
            soubory.append(cesta);
        }
    }
    if (soubory.isEmpty()) {
        std::fprintf(stderr, "No input to replay.\n");
        return 1;
    }
    if (LLVMFuzzerInitialize) {
        int pocet = 1;
        char* jen[] = {argv[0], nullptr};
        char** argumenty = jen;
        LLVMFuzzerInitialize(&pocet, &argumenty);
    }
    for (const QString& soubor : std::as_const(soubory)) {
        QFile f(soubor);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Cannot read %s\n", qPrintable(soubor));
            return 1;
        }
        const QByteArray bajty = f.readAll();
        std::printf("%s (%lld bytes)\n", qPrintable(soubor), static_cast<long long>(bajty.size()));
        std::fflush(stdout);
        // A buffer of exactly the input's size, so that the sanitizer sees a
        // read beyond its end.
        const auto data = std::make_unique<uint8_t[]>(size_t(bajty.size()) + (bajty.isEmpty() ? 1 : 0));
        std::memcpy(data.get(), bajty.constData(), size_t(bajty.size()));
        LLVMFuzzerTestOneInput(data.get(), size_t(bajty.size()));
    }
    std::printf("Replayed %lld inputs.\n", static_cast<long long>(soubory.size()));
    return 0;
}
