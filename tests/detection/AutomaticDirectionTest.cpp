#include "AutomaticDirection.h"

#include "KeyReadings.h"
#include "Utf8.h"
#include "Utf8Conversion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace sorviken::detection {
namespace {

struct Golden {
    const char* typed;
    const char* meant;
};

void PrintTo(const Golden& golden, std::ostream* os) {
    *os << golden.typed;
}

class GoldenExample : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenExample, ComesBackAsMeant) {
    EXPECT_EQ(convertAutomatically(GetParam().typed), GetParam().meant);
}

INSTANTIATE_TEST_SUITE_P(
    Detection, GoldenExample,
    ::testing::Values(
        // Russian typed on the English layout, its punctuation too.
        Golden{"ghbdtn? rfr ltkf&", "привет, как дела?"},
        // A mistyped word among correct English ones.
        Golden{"I said ghbdtn", "I said привет"},
        // Keys that are letters on the Russian layout: [ is х, , is б.
        Golden{"[kt, b vjkjrj", "хлеб и молоко"}, Golden{"yt,kjrbhe.otv", "неблокирующем"},
        // English typed on the Russian layout, with its full stop and comma.
        Golden{"руддщ цщкдв", "hello world"}, Golden{"Руддщб цщкдвю", "Hello, world."},
        Golden{"Ашду тще ащгтвю", "File not found."},
        // Correct text in both scripts stays.
        Golden{"привет, как дела?", "привет, как дела?"},
        Golden{"Hello, world. How are you?", "Hello, world. How are you?"},
        Golden{"Откройте файл в vim.", "Откройте файл в vim."},
        // A path and an option inside mistyped Russian are kept.
        Golden{"Jnrhjqnt /etc/passwd c jgwbtq --full", "Откройте /etc/passwd с опцией --full"},
        // An English term typed as meant inside a mistyped Russian sentence:
        // the sentence's punctuation was mistyped with it.
        Golden{"Yf;vbnt Enter? xnj,s ghjljk;bnm/", "Нажмите Enter, чтобы продолжить."},
        // Latin abbreviations stay; a frequent Russian word in capitals is
        // still converted.
        Golden{"Dcnfdmnt CD d ghbdjl", "Вставьте CD в привод"},
        Golden{"Afqk AFQK yt yfqlty", "Файл ФАЙЛ не найден"},
        // Names that end in + or # and names with a capital inside stay.
        Golden{"Ecnfyjdbnt C++ b GTK+", "Установите C++ и GTK+"},
        Golden{"Rk.x OpenPGP yt yfqlty", "Ключ OpenPGP не найден"},
        // Cyrillic capitals follow their sentence: an abbreviation typed on
        // the Russian layout is converted, a Russian one kept.
        Golden{"Ыщьу ЕДЫ луны фку ищкл", "Some TLS keys are bork"},
        Golden{"Файл ОС не найден", "Файл ОС не найден"},
        // An option in quotes is kept; the sentence's punctuation after an
        // option is converted with the sentence, a path's slash is not; a
        // slash after a closing mark is the sentence's.
        Golden{"yt erfpsdfqnt «-f» pltcm", "не указывайте «-f» здесь"},
        Golden{"Bcgjkmpeqnt --all? xnj,s elfkbnm dct", "Используйте --all, чтобы удалить все"},
        Golden{"Ljgecnbvst fhuevtyns lkz --quoting-style^",
               "Допустимые аргументы для --quoting-style:"},
        Golden{"Cvjnhbnt /etc/passwd/", "Смотрите /etc/passwd/"},
        Golden{"Ghjdthmnt htubcnh (cpu/mmu)/", "Проверьте регистр (cpu/mmu)."},
        // Brackets around a usage's argument stay brackets; [ with no
        // bracket closing after it is х.
        Golden{"echo [fhuevtyn ///]", "echo [аргумент ...]"},
        Golden{"ds [jnbnt ghjljk;bnm&", "вы хотите продолжить?"},
        // An option's letters follow their sentence, whichever it is.
        Golden{"Гыу -К ещ куьщму вшкусещкшуы", "Use -R to remove directories"},
        Golden{"Используйте -к для ключа", "Используйте -к для ключа"},
        // Digits after a word only number it; after a short name, or with
        // letters after them, they make the chunk a name, which stays.
        Golden{"yf,jhf1 b cnhjrt2", "набора1 и строке2"},
        Golden{"install python3 and utf8", "install python3 and utf8"},
        Golden{"регистр(r1) xfce4-find", "регистр(r1) xfce4-find"},
        // The letters of a short name with digits say nothing of its
        // language: the sentence's tells (к14 typed for r14, в for d).
        Golden{"Зге к14 штещ к15", "Put r14 into r15"}, Golden{"Вуд в1 штещ е2", "Del d1 into t2"},
        Golden{"Регистр к14 занят", "Регистр к14 занят"},
        // A compound of two languages is a foreign term as typed and a
        // Russian word after it, never the other way round.
        Golden{"Bcgjkmpeqnt D-Bus-cthdbc", "Используйте D-Bus-сервис"},
        Golden{"Ввести URL-flhtc", "Ввести URL-адрес"},
        // Several terms in a row: the sentence's punctuation after them is
        // still the sentence's.
        Golden{"Ecnfyjdbnt pfdbcbvjcnb Python Qt? gjnjv ghjljk;fqnt",
               "Установите зависимости Python Qt, потом продолжайте"},
        Golden{"Install Python Qt, then go on", "Install Python Qt, then go on"},
        // After a term kept inside mistyped Russian the sentence goes on as
        // it was typed: the words after the term are mistyped too.
        Golden{"Pfgecnbnt Git d ntreotv rfnfkjut", "Запустите Git в текущем каталоге"},
        Golden{"J;blfybt HTTP N ctreyl", "Ожидание HTTP N секунд"},
        // A short mistyped word between two terms joins them; a longer one
        // after a term does not make the next term cheaper to keep.
        Golden{"Ecnfyjdbnt Python b Qt", "Установите Python и Qt"},
        Golden{"Cjdvtcnbnt SSH b VPN", "Совместите SSH и VPN"},
        Golden{"Gthtytcnbnt Git d ntreotv rfnfkjut tar", "Перенестите Git в текущем каталоге tar"},
        // A dot before a Latin name is its own (an extension, a hidden
        // file); before Cyrillic it is the slash of a path typed on the
        // Russian layout.
        Golden{"Elfkbnm .deb afqks", "Удалить .deb файлы"},
        Golden{"Cj[hfybnt d .netrc", "Сохраните в .netrc"},
        Golden{"Щзут .еьз тщц", "Open /tmp now"},
        // After a mistyped English word a dot is the slash typed on the
        // Russian layout, also where another name follows it.
        Golden{"Гыу --штсдгву.--щтдн", "Use --include/--only"},
        // A word that only the second Russian dictionary knows (веб).
        Golden{"Jnrhjqnt dt,-cfqn ghjtrnf", "Откройте веб-сайт проекта"},
        // Quotes and a dash.
        Golden{"@ghbdtn@ - crfpfk jy/", "\"привет\" - сказал он."},
        // Only the line's last mark may be a question mark typed as meant:
        // those before numbers in the line are commas.
        Golden{"ljgecnbvst pyfxtybz 16? 20 bkb 24", "допустимые значения 16, 20 или 24"},
        // Of the keys at a word's edge, the outer ones alone may be marks.
        Golden{"gj evjkxfyb.] b ghjxtt", "по умолчанию] и прочее"},
        // A number sign glued to a name stays; before a number alone it
        // is №.
        Golden{"Dsgjkybnt #define lkz PKCS#12", "Выполните #define для PKCS#12"},
        Golden{"yjvth #4 pfyzn", "номер №4 занят"},
        // An @ before a name, typed on the Russian layout as ".
        Golden{"Ызусшан \"еды ащк еру дщфв", "Specify @tls for the load"},
        // A comma typed as meant after a mistyped word stays a comma.
        Golden{"ghbdtn, rfr ltkf", "привет, как дела"},
        // Capitals follow the keys.
        Golden{"Ghbdtn VBH", "Привет МИР"},
        // Line ends and empty lines are kept.
        Golden{"ghbdtn\r\n\nруддщ\n", "привет\r\n\nhello\n"}));

// Words typed with CapsLock on get their case back, on the layout meant or
// the other one; words in capitals alone, and names of that shape, stay.
INSTANTIATE_TEST_SUITE_P(
    CapsLock, GoldenExample,
    ::testing::Values(Golden{"hELLO wORLD", "Hello World"}, Golden{"gHBDTN", "Привет"},
                      Golden{"пРИВЕТ, как дела?", "Привет, как дела?"},
                      Golden{"I said gHBDTN vbh", "I said Привет мир"},
                      // The keys of letters beside the letters, which CapsLock
                      // leaves alone: Обрыв on the US layout. Было comes out
                      // as БЫЛО does with Shift held, and stays capitals.
                      Golden{"j,HSD rfyfkf", "Обрыв канала"}, Golden{"<SKJ ntgkj", "БЫЛО тепло"},
                      // A name beside a word typed so was typed so too.
                      Golden{"дЭВИД иНАТ пишет", "Дэвид Инат пишет"},
                      Golden{"HELLO world", "HELLO world"},
                      Golden{"Use iOS and eBPF with mDNS", "Use iOS and eBPF with mDNS"},
                      // A part of a path or a name with digits is no word.
                      Golden{"open /usr/bIN", "open /usr/bIN"}, Golden{"x86-aMD64", "x86-aMD64"},
                      // The Russian layout's . before capitals (.SUBSPACE).
                      Golden{"Штмфдшв юЫГИЫЗФСУ фкпгьуте", "Invalid .SUBSPACE argument"}));

// Commands, file and domain names keep their script where the line says
// they are such: a path after a short word, a call's brackets, a shell's
// prompt, a name's ending after its dot. The commonest Russian words before
// a path are still converted (d /tmp is в /tmp).
INSTANTIATE_TEST_SUITE_P(
    Context, GoldenExample,
    ::testing::Values(
        Golden{"cd ~/docs", "cd ~/docs"}, Golden{"ls /tmp", "ls /tmp"},
        Golden{"Dsgjkybnt cd ~/docs", "Выполните cd ~/docs"},
        Golden{"Cj[hfybnt d /tmp", "Сохраните в /tmp"},
        Golden{"Gjcvjnhbnt d ./build", "Посмотрите в ./build"},
        Golden{"Bcgjkmpeqnt keyctl(2) lkz rk.xtq", "Используйте keyctl(2) для ключей"},
        Golden{"me@box:~$ cat notes", "me@box:~$ cat notes"}, Golden{"vk.com", "vk.com"},
        Golden{"rbc.ru", "rbc.ru"}, Golden{"Pfqlbnt yf rbc.ru", "Зайдите на rbc.ru"},
        Golden{"#include <elf.h>", "#include <elf.h>"},
        Golden{"Jnrhjqnt <elf.h> b main.c", "Откройте <elf.h> и main.c"},
        Golden{"Ds,thbnt afqk notes.txt", "Выберите файл notes.txt"},
        // ю before с in a Russian word is no name's ending.
        Golden{"gk.c vbyec", "плюс минус"},
        // Words written short, typed on the US layout: their
        // slashes are full stops, and no path's.
        Golden{"Nfr yt ,eltn? n/t/ dct", "Так не будет, т.е. все"},
        Golden{"ndjq rjl b n/ l/", "твой код и т. д."}, Golden{"(n/t/ EOF)", "(т.е. EOF)"},
        Golden{"Ghjdthrb b lh/", "Проверки и др."},
        Golden{"Cltkfyj d 2020 u/", "Сделано в 2020 г."}, Golden{"ls /usr/n/t/", "ls /usr/n/t/"},
        // Russian abbreviations in capitals typed on the US layout follow
        // their sentence; a Latin name stays.
        Golden{"Pfuhepbnm WG lj 100%", "Загрузить ЦП до 100%"},
        Golden{"Dcnfdmnt CD d ghbdjl", "Вставьте CD в привод"}, Golden{"Tlbybws CB", "Единицы СИ"},
        Golden{"Use the WG tunnel", "Use the WG tunnel"}, Golden{"WG", "WG"}));

TEST(Detection, WordsTypedWithCapsLockOnCountAsMistyped) {
    EXPECT_TRUE(anyWordMistyped("hELLO wORLD"));
    const auto run = findTrailingMistypedRun("Привет hELLO");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->characterOffset, 7u);
    EXPECT_EQ(run->replacement, "Hello");
}

// Text typed as meant that the judge once damaged: a Russian word keeps the
// punctuation beside it, words written short keep their full stops, and a
// Latin term in a Russian sentence stays.
class TypedAsMeant : public ::testing::TestWithParam<const char*> {};

TEST_P(TypedAsMeant, StaysAsItIs) {
    EXPECT_EQ(convertAutomatically(GetParam()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Detection, TypedAsMeant,
    ::testing::Values("Лучше подождать, чем испортить ядро.", "Иначе символ не имеет имени.",
                      "Вложения, встроенные в письмо.", "Проверять (т.е. раз в секунду)",
                      "Много ошибок и т.п.", "Для оболочек и т. п.",
                      "Числа (до 4-х) в любых сочетаниях", "Шаблон <маска имени файла> не является",
                      "Подробнее см. выше и др.", "Сделано в 2020 г.", "(б) Проверки ограничения",
                      "Линейный Б", "Эрик Б. Декер (Eric B. Decker)",
                      "Ричард М. Столлман (Richard M. Stallman)", "не удалось вернуться в cwd",
                      "Панель Xfce", "Терминал Xfce",
                      // English as typed: several words vouch for the line
                      // where none reads as mistyped.
                      "Output to this directory instead of cwd", "Register must be ivtp or tvtp",
                      "Set the line ending of the document to DOS / Windows"));

TEST(Detection, ReportsWhetherAnyWordLooksMistyped) {
    EXPECT_TRUE(anyWordMistyped("I said ghbdtn"));
    EXPECT_TRUE(anyWordMistyped("correct line\nруддщ"));
    EXPECT_FALSE(anyWordMistyped("hello world"));
    EXPECT_FALSE(anyWordMistyped("привет, мир"));
    EXPECT_FALSE(anyWordMistyped("/etc/passwd --full 42"));
    EXPECT_FALSE(anyWordMistyped(""));
}

TEST(Detection, FindsTheMistypedWordsBeforeTheCaret) {
    const auto run = findTrailingMistypedRun("ghbdtn vbh");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->byteOffset, 0u);
    EXPECT_EQ(run->characterOffset, 0u);
    EXPECT_EQ(run->characterCount, 10u);
    EXPECT_EQ(run->replacement, "привет мир");

    // Only the run at the end: the correct words before it stay out, and
    // offsets count characters and bytes apart.
    const auto after = findTrailingMistypedRun("Сказал: ghbdtn vbh/");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->characterOffset, 8u);
    EXPECT_EQ(after->byteOffset, std::string("Сказал: ").size());
    EXPECT_EQ(after->characterCount, 11u);
    EXPECT_EQ(after->replacement, "привет мир.");

    // The caret's line only, counted from the start of the text.
    const auto second = findTrailingMistypedRun("first\nok ghbdtn");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->characterOffset, 9u);
    EXPECT_EQ(second->byteOffset, 9u);
    EXPECT_EQ(second->replacement, "привет");
}

TEST(Detection, FindsNoRunWhereTheLineEndsInACorrectWord) {
    EXPECT_FALSE(findTrailingMistypedRun("ghbdtn hello world"));
    EXPECT_FALSE(findTrailingMistypedRun("привет"));
    EXPECT_FALSE(findTrailingMistypedRun(""));
    EXPECT_FALSE(findTrailingMistypedRun("ghbdtn\n"));
}

// Characters that the judgement treats differently: letters of both
// layouts, the keys that are letters on the other one, the punctuation
// they share, digits, joiners, spaces, line ends, and bytes that are not
// UTF-8.
std::string randomText(std::mt19937& random, std::size_t pieces) {
    static const std::vector<std::string> alphabet = {
        "a", "e",        "g",      "h",     "b",     "d",      "t",    "n",    "k",      "Q",
        "Z", "а",        "е",      "п",     "р",     "и",      "в",    "т",    "н",      "Ё",
        "ё", "Я",        ",",      ".",     ";",     "'",      "[",    "]",    "`",      "{",
        "}", "\"",       ":",      "<",     ">",     "~",      "?",    "/",    "&",      "^",
        "$", "@",        "#",      "|",     "№",     "-",      "_",    "=",    "1",      "7",
        " ", " ",        " ",      "\n",    "\r",    "\t",     "\xD0", "\x80", "\xFF",   "«",
        "—", "\xC2\xA0", "ghbdtn", "руддщ", "hello", "привет", "I",    "c",    "/etc/x", "--full"};
    std::string text;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (std::size_t i = 0; i < pieces; ++i) {
        text += alphabet[pick(random)];
    }
    return text;
}

std::vector<char32_t> decodeLoosely(const std::string& text) {
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end);
        if (s.kind == Utf8Sequence::Kind::Character) {
            out.push_back(s.codePoint);
            p += s.length;
        } else {
            out.push_back(0x110000 + *p); // a byte, told apart from characters
            ++p;
        }
    }
    return out;
}

// Whatever the judgement, every character comes out as it was typed or as
// one of the two directions converts it, in its place.
TEST(Detection, WritesOnlyWhatTheTwoDirectionsWould) {
    std::mt19937 random(19);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random, 1 + round % 40);
        const std::vector<char32_t> in = decodeLoosely(text);
        const std::vector<char32_t> out = decodeLoosely(convertAutomatically(text));
        ASSERT_EQ(in.size(), out.size()) << text;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const bool byte = in[i] >= 0x110000;
            const bool allowed = out[i] == in[i] ||
                                 (!byte && (out[i] == convertCharacter(Direction::EngRus, in[i]) ||
                                            out[i] == convertCharacter(Direction::RusEng, in[i])));
            ASSERT_TRUE(allowed) << "character " << i << " of '" << text << "'";
        }
    }
}

// The mistyped words come out as the plain walk of their direction writes
// them, whole lines too.
TEST(Detection, ConvertsAMistypedWordAsItsDirectionDoes) {
    for (const char* meant : {"съёмный", "Подъезд ЁЖИК", "эхо жюри хлеб"}) {
        const std::string typed = convertUtf8ByWalk(Direction::RusEng, meant);
        EXPECT_EQ(convertAutomatically(typed), convertUtf8ByWalk(Direction::EngRus, typed));
    }
}

} // namespace
} // namespace sorviken::detection
