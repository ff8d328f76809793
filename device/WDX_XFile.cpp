/*
 * Reads text-form .x model files into the device's model type. TXFile_Text_Check first walks the
 * whole text token by token and throws at the first thing it refuses: binary or compressed forms,
 * counts the rest of the text cannot hold, indices past their lists, nesting past
 * kMax_XFile_Depth. It also adds up the triangles the import will make. Only text that passes goes
 * to assimp, and TScene_Converter turns assimp's node tree into a tree of TWDX_Frame, where frames
 * naming the same mesh share one geometry. TWDX_XFile_Reader keeps one importer, its counts and a
 * cache per path, checked against size and write time, that holds a model copy or the error;
 * callers always get their own copy through Copy_Model.
 */
#include "device/WDX_XFile.h"

#include "device/WDX.h"
#include "platform/ContentPath.h"
#include "platform/FileSystem.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>
#include <vector>

namespace {

// --- The text check -------------------------------------------------------------------------------
//
// A walk over the text that reads it exactly as the .x parser behind assimp does (the same tokens,
// the same comments, the same number and string rules, the same data objects in the same places),
// but builds nothing: it only checks the counts the parser would allocate by and the indices the
// importer would follow. Where this walk is stricter than the parser, a file is refused that the
// parser might have read; never the other way round.

class TXFile_Check_Failed : public std::exception {
public:
    // The reason already starts with the line number that Fail adds, and Check_XFile_Text hands it
    // back unchanged as the caller's reason.
    explicit TXFile_Check_Failed(std::string reason) : reason_(std::move(reason)) {}
    const char* what() const noexcept override { return reason_.c_str(); }

private:
    std::string reason_;
};

// The same six characters the C locale's isspace accepts, tested directly so the current locale
// plays no part.
bool Is_Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

// Holds a view of the text, the read position p_ and the line for messages. Each private method
// consumes one grammar element starting at p_ and throws TXFile_Check_Failed at the first
// mismatch. The text must outlive the check, and Run is called once per object.
class TXFile_Text_Check {
public:
    explicit TXFile_Text_Check(std::string_view text) : text_(text), p_(0), line_(1) {}

    void Run() {
        // Of the 16 header bytes, only "xof " at 0 and the format word at bytes 8..11 are looked
        // at.
        if (text_.size() < 16 || text_.substr(0, 4) != "xof ") {
            Fail("not a .x model file (no \"xof \" header)");
        }
        const std::string_view format = text_.substr(8, 4);
        if (format == "bin " || format == "tzip" || format == "bzip") {
            Fail("binary and compressed .x files are not read; save the model in the text form");
        }
        if (format != "txt ") {
            Fail("unknown .x file format \"" + std::string(format) + "\"");
        }
        // The body begins right after the 16-byte header, so the version and float-size bytes are
        // never read as tokens.
        p_ = 16;
        // Counted only for the rule checked after the loop.
        int64_t top_frames = 0, top_meshes = 0;
        for (;;) {
            // An empty token only ever means the end of the text: the only normal way out of the
            // loop.
            const std::string token = Next_Token();
            if (token.empty()) {
                break;
            }
            if (token == "template") {
                Template();
            } else if (token == "Frame") {
                Frame(1);
                ++top_frames;
            } else if (token == "Mesh") {
                Mesh(1);
                ++top_meshes;
            } else if (token == "AnimTicksPerSecond") {
                // The form is "AnimTicksPerSecond [name] { n; }"; the number is checked but not
                // kept.
                Head();
                Read_Int();
                Closing_Brace();
            } else if (token == "AnimationSet") {
                Animation_Set(1);
            } else if (token == "Material") {
                Material(1);
            } else if (token == "}") {
                // a stray closing brace is passed over
            } else {
                // Started at depth 1, like every top-level object, so the depth limit counts the
                // same way for known and unknown objects.
                Unknown(1);
            }
        }
        // The importer puts meshes outside every frame into the top frame in place of that frame's
        // own meshes, which are lost.
        if (top_frames > 0 && top_meshes > 0) {
            Fail("a mesh outside every frame in a file with frames; put it in a frame");
        }
    }

private:
    // line_ counts the line breaks passed so far, so the message names the line where reading
    // stopped.
    [[noreturn]] void Fail(const std::string& what) const {
        throw TXFile_Check_Failed("line " + std::to_string(line_) + ": " + what);
    }

    // Every advance of p_ is checked against the text's size, so p_ never passes the end and this
    // subtraction does not wrap.
    size_t Remaining() const { return text_.size() - p_; }

    void Check_Depth(int depth) const {
        if (depth > kMax_XFile_Depth) {
            Fail("data objects nested deeper than " + std::to_string(kMax_XFile_Depth) + " levels");
        }
    }

    // A count of items that each take at least min_bytes of the text: a count the rest of the file
    // cannot hold is a lie, refused before anything is sized by it.
    void Check_Count(uint64_t count, size_t min_bytes, const char* what) const {
        // Dividing instead of multiplying keeps huge counts from overflowing. With 60 bytes left
        // and min_bytes 6, any count above 10 is refused.
        if (count > Remaining() / min_bytes) {
            Fail(std::string("the ") + what + " count " + std::to_string(count) +
                 " is larger than the file can hold");
        }
    }

    void Skip_Line() {
        while (p_ < text_.size()) {
            const char c = text_[p_++];
            if (c == '\n' || c == '\r') {
                ++line_;
                return;
            }
        }
    }

    // Blanks and comments ("//" or "#" where a token would start).
    void Skip_Space() {
        // Alternates between runs of blanks and whole comment lines until a token starts or the
        // text ends.
        for (;;) {
            while (p_ < text_.size() && Is_Space(text_[p_])) {
                if (text_[p_] == '\n') {
                    ++line_;
                }
                ++p_;
            }
            if (p_ >= text_.size()) {
                return;
            }
            // "#" starts a comment wherever a token would start, but a lone "/" does not and
            // becomes part of a word.
            if ((text_[p_] == '/' && p_ + 1 < text_.size() && text_[p_ + 1] == '/') || text_[p_] == '#') {
                Skip_Line();
            } else {
                return;
            }
        }
    }

    // A run of non-blank characters; ";", ",", "{" and "}" are tokens of their own.
    std::string Next_Token() {
        Skip_Space();
        // Punctuation ends a word without being consumed, so "3;" gives "3" and then ";", and
        // "Root{" gives "Root" and then "{". After Skip_Space, at least one character is taken
        // unless the text is at its end.
        std::string token;
        while (p_ < text_.size() && !Is_Space(text_[p_])) {
            const char c = text_[p_];
            if (c == ';' || c == '}' || c == '{' || c == ',') {
                if (token.empty()) {
                    token.push_back(c);
                    ++p_;
                }
                break;
            }
            token.push_back(c);
            ++p_;
            // Bounds the memory a single word can take, whatever the file's size.
            if (token.size() > 4096) {
                Fail("a word longer than 4096 characters");
            }
        }
        return token;
    }

    void Separator() {
        const std::string token = Next_Token();
        // Every number must be followed by one of these, so numbers cannot run together or be left
        // unterminated.
        if (token != ";" && token != ",") {
            Fail("\";\" or \",\" expected");
        }
    }

    void Optional_Separator() {
        Skip_Space();
        // Takes at most one ";" or ",", the extra one the format allows after a list.
        if (p_ < text_.size() && (text_[p_] == ';' || text_[p_] == ',')) {
            ++p_;
        }
    }

    void Semicolon() {
        if (Next_Token() != ";") {
            Fail("\";\" expected");
        }
    }

    void Closing_Brace() {
        if (Next_Token() != "}") {
            Fail("\"}\" expected");
        }
    }

    // An optional name, then "{".
    void Head() {
        const std::string token = Next_Token();
        // If the first token is not "{", it is taken as the name and the next token must be "{".
        // So "Mesh {" and "Mesh box {" pass, and "Mesh a b {" is refused.
        if (token != "{" && Next_Token() != "{") {
            Fail("\"{\" expected");
        }
    }

    // A whole number: the parser takes a leading minus as a huge unsigned count, so none is accepted.
    uint64_t Read_Int() {
        Skip_Space();
        if (p_ < text_.size() && text_[p_] == '-') {
            Fail("a negative count or index");
        }
        if (p_ >= text_.size() || !Is_Digit(text_[p_])) {
            Fail("a whole number expected");
        }
        uint64_t value = 0;
        // The limit is tested after each digit, so value never passes 0xFFFFFFFF before the next
        // multiply and uint64_t cannot overflow. "4294967296;" is refused at its last digit.
        while (p_ < text_.size() && Is_Digit(text_[p_])) {
            value = value * 10 + static_cast<uint64_t>(text_[p_] - '0');
            if (value > 0xFFFFFFFFu) {
                Fail("a number too large for a count or index");
            }
            ++p_;
        }
        // "12;" and "12," both give 12. "12" followed by a word is refused.
        Separator();
        return value;
    }

    // A number exactly as the parser reads it, so both stay at the same place in the text: the
    // parser's fixed spellings of "not a number", or an optional sign and "nan" or "inf[inity]", or
    // digits with a fraction after "." or "," (a comma followed by a digit is taken as a decimal
    // comma) and an exponent; then ";" or ",".
    void Read_Float() {
        Skip_Space();
        const std::string_view rest = text_.substr(p_);
        // These spellings are tried first. Read_Number_Text would stop "1.#IND00" after "1.", and
        // the separator check would then skip "#IND00" and the rest of the line as a comment,
        // leaving this walk and the parser at different places.
        if (rest.starts_with("-1.#IND00") || rest.starts_with("1.#IND00")) {
            p_ = std::min(p_ + 9, text_.size());  // the parser steps over nine characters for both
        } else if (rest.starts_with("1.#QNAN0")) {
            p_ += 8;
        } else {
            Read_Number_Text();
        }
        Separator();
    }

    // Gives '\0' past the end, which is neither a digit, sign, point nor 'e', so the lookaheads
    // below need no size checks.
    char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    static bool Starts_With_Fold(std::string_view text, std::string_view word) {
        if (text.size() < word.size()) {
            return false;
        }
        for (size_t i = 0; i < word.size(); ++i) {
            // ORing 0x20 folds an ASCII capital into lowercase, so "NaN" and "INF" match. word
            // must be written in lowercase.
            if ((text[i] | 0x20) != word[i]) {
                return false;
            }
        }
        return true;
    }

    // A run of digits; the parser gives up on whole parts and exponents past 64 bits.
    void Digits(bool limited) {
        if (!Is_Digit(At(p_))) {
            Fail("a number expected");
        }
        size_t count = 0;
        while (Is_Digit(At(p_))) {
            ++p_;
            if (++count > 19 && limited) {
                Fail("a number with too many digits");
            }
        }
    }

    void Read_Number_Text() {
        // Examples: "-.5e3" takes the sign, skips the whole part, reads ".5" and then "e3". "2."
        // keeps its bare point. "1,5;" is the single number 1.5, while "1, 5;" is two numbers.
        if (At(p_) == '-' || At(p_) == '+') {
            ++p_;
        }
        if (Starts_With_Fold(text_.substr(p_), "nan")) {
            p_ += 3;
            return;
        }
        if (Starts_With_Fold(text_.substr(p_), "inf")) {
            p_ += 3;
            if (Starts_With_Fold(text_.substr(p_), "inity")) {
                p_ += 5;
            }
            return;
        }
        // A number may begin with its fraction, but only if a digit follows the point or comma;
        // otherwise it is not a number.
        const bool point = (At(p_) == '.' || At(p_) == ',') && Is_Digit(At(p_ + 1));
        if (!Is_Digit(At(p_)) && !point) {
            Fail("a number expected");
        }
        if (!point) {
            Digits(true);
        }
        if ((At(p_) == '.' || At(p_) == ',') && Is_Digit(At(p_ + 1))) {
            ++p_;
            Digits(false);
        } else if (At(p_) == '.') {
            ++p_;
        }
        if (At(p_) == 'e' || At(p_) == 'E') {
            ++p_;
            if (At(p_) == '-' || At(p_) == '+') {
                ++p_;
            }
            Digits(true);
        }
    }

    void Read_Floats(int count) {
        for (int i = 0; i < count; ++i) {
            Read_Float();
        }
    }

    // A quoted text directly followed by ";".
    void Read_String() {
        // There are no escapes: the next '"' ends the text. The ";" must come straight after that
        // quote, so "\"a.bmp\";" passes and "\"a.bmp\" ;" is refused, as is a quote never closed.
        Skip_Space();
        if (p_ >= text_.size() || text_[p_] != '"') {
            Fail("a quoted text expected");
        }
        ++p_;
        while (p_ < text_.size() && text_[p_] != '"') {
            ++p_;
        }
        if (p_ + 1 >= text_.size() || text_[p_ + 1] != ';') {
            Fail("a quoted text must end with \"\\\";\"");
        }
        p_ += 2;
    }

    // Everything up to the first "}" is passed over without looking at it, nested braces included.
    void Template() {
        Head();
        Next_Token();  // the identifier in angle brackets
        for (;;) {
            const std::string token = Next_Token();
            if (token == "}") {
                return;
            }
            if (token.empty()) {
                Fail("the file ends inside a template");
            }
        }
    }

    // A data object the parser does not read: skipped by its braces.
    void Unknown(int depth) {
        // The tokens before "{" (name, references) are passed over. Then braces are counted
        // without recursion, so "Foo { a { } b }" opens 1, 2, back to 1, then 0. Nothing inside is
        // checked, and the depth limit is tested only on entry.
        Check_Depth(depth);
        for (;;) {
            const std::string token = Next_Token();
            if (token.empty()) {
                Fail("the file ends inside a data object");
            }
            if (token == "{") {
                break;
            }
        }
        int64_t open = 1;
        while (open > 0) {
            const std::string token = Next_Token();
            if (token.empty()) {
                Fail("the file ends inside a data object");
            }
            if (token == "{") {
                ++open;
            } else if (token == "}") {
                --open;
            }
        }
    }

    // Inside a frame, child frames, the transform and meshes are read in full; other objects are
    // skipped as unknown, one level deeper.
    void Frame(int depth) {
        Check_Depth(depth);
        Head();
        for (;;) {
            const std::string token = Next_Token();
            if (token.empty()) {
                Fail("the file ends inside a frame");
            }
            if (token == "}") {
                return;
            }
            if (token == "Frame") {
                Frame(depth + 1);
            } else if (token == "FrameTransformMatrix") {
                Head();
                // Each of the 16 values needs its own separator; one more ";" may follow before
                // "}".
                Read_Floats(16);
                Optional_Separator();
                Closing_Brace();
            } else if (token == "Mesh") {
                Mesh(depth + 1);
            } else {
                Unknown(depth + 1);
            }
        }
    }

    // Reads the vertex list, then the face list (corner count and vertex indices per face), then
    // child objects until "}". Every index is tested against the vertex count read at the start.
    void Mesh(int depth) {
        Check_Depth(depth);
        Head();
        const uint64_t vertices = Read_Int();
        Check_Count(vertices, 6, "vertex");  // "0;0;0;"
        for (uint64_t i = 0; i < vertices; ++i) {
            Read_Floats(3);
            Optional_Separator();
        }
        const uint64_t faces = Read_Int();
        Check_Count(faces, 8, "face");  // "3;0,0,0;"
        std::vector<uint32_t> face_sizes;
        // Check_Count has already limited faces to an eighth of the remaining bytes, so this
        // reserve stays proportional to the file's size.
        face_sizes.reserve(faces);
        for (uint64_t f = 0; f < faces; ++f) {
            const uint64_t size = Read_Int();
            if (size < 3) {
                Fail("a face with fewer than 3 corners");
            }
            // Each corner takes at least two bytes ("0,"), so a face claiming more corners than
            // the text can hold is refused before its loop starts.
            Check_Count(size, 2, "face corner");
            for (uint64_t k = 0; k < size; ++k) {
                if (Read_Int() >= vertices) {
                    Fail("a face names a vertex the mesh does not have");
                }
            }
            Optional_Separator();
            // Kept so MeshNormals can be held to the same corner count for each face.
            face_sizes.push_back(static_cast<uint32_t>(size));
            // Triangulation turns a face of n corners into n - 2 triangles. A quad adds 2 and a
            // hexagon adds 4.
            triangles_ += size - 2;
        }
        int texture_sets = 0, colour_sets = 0, material_lists = 0;
        for (;;) {
            const std::string token = Next_Token();
            if (token.empty()) {
                Fail("the file ends inside a mesh");
            }
            if (token == "}") {
                return;
            }
            if (token == "MeshNormals") {
                Normals(face_sizes);
            } else if (token == "MeshTextureCoords") {
                Head();
                // A ninth set of either kind is refused, and the count must equal the mesh's
                // vertex count.
                if (++texture_sets > 8) {
                    Fail("more than 8 sets of texture coordinates");
                }
                if (Read_Int() != vertices) {
                    Fail("the texture coordinate count differs from the vertex count");
                }
                for (uint64_t i = 0; i < vertices; ++i) {
                    Read_Floats(2);
                    Optional_Separator();
                }
                Closing_Brace();
            } else if (token == "MeshVertexColors") {
                Head();
                if (++colour_sets > 8) {
                    Fail("more than 8 sets of vertex colours");
                }
                if (Read_Int() != vertices) {
                    Fail("the vertex colour count differs from the vertex count");
                }
                // Each entry is a vertex index, four colour floats, and up to two separators after
                // them.
                for (uint64_t i = 0; i < vertices; ++i) {
                    if (Read_Int() >= vertices) {
                        Fail("a vertex colour names a vertex the mesh does not have");
                    }
                    Read_Floats(4);
                    Optional_Separator();
                    Skip_Space();
                    if (p_ < text_.size() && (text_[p_] == ';' || text_[p_] == ',')) {
                        ++p_;
                    }
                }
                Closing_Brace();
            } else if (token == "MeshMaterialList") {
                // A second list would give the faces two sets of material indices.
                if (++material_lists > 1) {
                    Fail("a mesh with two material lists");
                }
                Material_List(faces, depth + 1);
            } else if (token == "VertexDuplicationIndices") {
                Unknown(depth + 1);
            } else if (token == "XSkinMeshHeader") {
                // Three whole numbers, then "}".
                Head();
                Read_Int();
                Read_Int();
                Read_Int();
                Closing_Brace();
            } else if (token == "SkinWeights") {
                Head();
                // A quoted name, a count, that many vertex indices, that many weights, then a
                // 16-value matrix.
                Read_String();
                const uint64_t weights = Read_Int();
                Check_Count(weights, 4, "skin weight");  // "0;" and "0;"
                for (uint64_t i = 0; i < weights; ++i) {
                    if (Read_Int() >= vertices) {
                        Fail("a skin weight names a vertex the mesh does not have");
                    }
                }
                for (uint64_t i = 0; i < weights; ++i) {
                    Read_Float();
                }
                Read_Floats(16);
                Optional_Separator();
                Closing_Brace();
            } else {
                Unknown(depth + 1);
            }
        }
    }

    // Normals have their own list and their own faces. The face count and each face's corner count
    // must match the mesh's faces, and each index must be below the normal count.
    void Normals(const std::vector<uint32_t>& face_sizes) {
        Head();
        const uint64_t normals = Read_Int();
        Check_Count(normals, 6, "normal");
        for (uint64_t i = 0; i < normals; ++i) {
            Read_Floats(3);
            Optional_Separator();
        }
        const uint64_t faces = Read_Int();
        if (faces != face_sizes.size()) {
            Fail("the normal face count differs from the face count");
        }
        for (uint64_t f = 0; f < faces; ++f) {
            const uint64_t size = Read_Int();
            if (size != face_sizes[f]) {
                Fail("a normal face has another corner count than its face");
            }
            for (uint64_t k = 0; k < size; ++k) {
                if (Read_Int() >= normals) {
                    Fail("a face names a normal the mesh does not have");
                }
            }
            Optional_Separator();
        }
        Closing_Brace();
    }

    void Material_List(uint64_t faces, int depth) {
        Check_Depth(depth);
        Head();
        Read_Int();  // the number of materials, which the parser does not use
        const uint64_t indices = Read_Int();
        // The importer walks the material indices and the faces together: one index per face, or
        // one for every face of a mesh that has faces.
        if (indices != faces && !(indices == 1 && faces > 0)) {
            Fail("the material index count differs from the face count");
        }
        uint64_t highest = 0;
        // Only the highest index is kept; at "}" it is held against the number of materials
        // listed.
        for (uint64_t i = 0; i < indices; ++i) {
            highest = std::max(highest, Read_Int());
        }
        // Takes one more ";" only if it comes right after the last separator, as in "0,1;;".
        if (p_ < text_.size() && text_[p_] == ';') {
            ++p_;
        }
        uint64_t listed = 0;
        // listed counts inline Material objects and "{ name }" references. Unknown objects here do
        // not count.
        for (;;) {
            const std::string token = Next_Token();
            if (token.empty()) {
                Fail("the file ends inside a material list");
            }
            if (token == "}") {
                // The importer looks up each face's material in the list: a list without
                // materials, or a face naming one past its end, would be read out of bounds.
                if (listed == 0) {
                    Fail("a material list without materials");
                }
                if (highest >= listed) {
                    Fail("a face names a material the list does not have");
                }
                return;
            }
            if (token == "{") {
                Next_Token();
                Closing_Brace();
                ++listed;
            } else if (token == "Material") {
                Material(depth + 1);
                ++listed;
            } else if (token == ";") {
            } else {
                Unknown(depth + 1);
            }
        }
    }

    // Reads the face colour (4 floats), the power (1), the specular colour (3) and the emissive
    // colour (3). Then children until "}": file-name objects are read as quoted text, and
    // everything else is skipped.
    void Material(int depth) {
        Check_Depth(depth);
        Head();
        Read_Floats(4);
        Optional_Separator();
        Read_Float();
        Read_Floats(3);
        Optional_Separator();
        Read_Floats(3);
        Optional_Separator();
        for (;;) {
            const std::string token = Next_Token();
            if (token.empty()) {
                Fail("the file ends inside a material");
            }
            if (token == "}") {
                return;
            }
            if (token == "TextureFilename" || token == "TextureFileName" || token == "NormalmapFilename" ||
                token == "NormalmapFileName") {
                Head();
                Read_String();
                Closing_Brace();
            } else {
                Unknown(depth + 1);
            }
        }
    }

    void Animation_Set(int depth) {
        Check_Depth(depth);
        Head();
        for (;;) {
            const std::string token = Next_Token();
            if (token.empty()) {
                Fail("the file ends inside an animation set");
            }
            if (token == "}") {
                return;
            }
            // Only Animation objects are read in full; anything else is skipped by its braces.
            if (token == "Animation") {
                Animation(depth + 1);
            } else {
                Unknown(depth + 1);
            }
        }
    }

    void Animation(int depth) {
        Check_Depth(depth);
        Head();
        for (;;) {
            const std::string token = Next_Token();
            if (token.empty()) {
                Fail("the file ends inside an animation");
            }
            if (token == "}") {
                return;
            }
            if (token == "AnimationKey") {
                Animation_Key();
            } else if (token == "AnimationOptions") {
                Unknown(depth + 1);
            } else if (token == "{") {
                // A "{ frame-name }" reference: the name, then "}".
                Next_Token();
                Closing_Brace();
            } else {
                Unknown(depth + 1);
            }
        }
    }

    // Reads the key type, the key count, and for each key its time, its value count and its
    // values. The value count must match the type: 4 for type 0, 3 for types 1 and 2, 16 for types
    // 3 and 4; any other type is refused.
    void Animation_Key() {
        Head();
        const uint64_t type = Read_Int();
        const uint64_t keys = Read_Int();
        Check_Count(keys, 4, "animation key");
        for (uint64_t i = 0; i < keys; ++i) {
            Read_Int();  // time
            const uint64_t values = Read_Int();
            if (type == 0) {
                if (values != 4) {
                    Fail("a rotation key without 4 values");
                }
                Read_Floats(4);
                // Rotation and matrix keys need ";" exactly after their values, while vector keys
                // take an optional separator. Every key then ends with its own separator.
                Semicolon();
            } else if (type == 1 || type == 2) {
                if (values != 3) {
                    Fail("a vector key without 3 values");
                }
                Read_Floats(3);
                Optional_Separator();
            } else if (type == 3 || type == 4) {
                if (values != 16) {
                    Fail("a matrix key without 16 values");
                }
                Read_Floats(16);
                Semicolon();
            } else {
                Fail("an unknown animation key type");
            }
            Separator();
        }
        Closing_Brace();
    }

public:
    // The triangles of every mesh read, as the importer will make them.
    uint64_t Triangles() const { return triangles_; }

private:
    // A view only: the caller's text must stay alive while Run works.
    std::string_view text_;
    size_t p_;
    // Starts at 1 and counts line breaks passed, used only in messages.
    int32_t line_;
    // Summed over every mesh in the file, nested or top-level.
    uint64_t triangles_ = 0;
};

// --- From assimp's scene to the model -------------------------------------------------------------

uint32_t Pack_Color(float r, float g, float b, float a) {
    // NaN and anything not above 0 give 0, and 1 or more gives 255. Between them the value is
    // rounded, so 0.5 gives lround(127.5) = 128.
    auto channel = [](float v) {
        if (!(v > 0)) {
            return 0u;
        }
        return v >= 1 ? 255u : static_cast<uint32_t>(std::lround(v * 255));
    };
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// Without a source material, the defaults of TWDX_Material are returned as they stand.
TWDX_Material Convert_Material(const aiMaterial* source) {
    TWDX_Material m;
    if (source == nullptr) {
        return m;
    }
    aiColor4D diffuse(1, 1, 1, 1);
    if (source->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS) {
        float opacity = 1;
        // Opacity can only lower alpha. A diffuse alpha of 1 with opacity 0.5 becomes 0.5, which
        // packs to 128.
        if (source->Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS && opacity < diffuse.a) {
            diffuse.a = opacity;
        }
    }
    m.diffuse = Pack_Color(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
    // The model format has no ambient colour: the face colour answers the ambient light as well.
    m.ambient = m.diffuse | 0xFF000000u;
    aiColor3D specular(0, 0, 0), emissive(0, 0, 0);
    // When a colour is missing, Get fails and the colour stays at its black start value.
    source->Get(AI_MATKEY_COLOR_SPECULAR, specular);
    source->Get(AI_MATKEY_COLOR_EMISSIVE, emissive);
    m.specular = Pack_Color(specular.r, specular.g, specular.b, 1);
    m.emissive = Pack_Color(emissive.r, emissive.g, emissive.b, 1);
    float power = 0;
    // The power is kept only if finite and positive, up to 1000; otherwise m.power keeps its
    // default.
    if (source->Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS && std::isfinite(power) && power > 0) {
        m.power = std::min(power, 1000.0f);
    }
    aiString texture;
    // Only the first diffuse texture's name is kept, as the file writes it; it is not looked up
    // here.
    if (source->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) {
        m.texture_file.assign(texture.C_Str());
    }
    return m;
}

bool Finite(float v) {
    return std::isfinite(v);
}

// Normals for a mesh the file gives none: each vertex takes the sum of the normals of the faces
// around it, weighted by their areas. Faces are clockwise seen from their front in the file's
// left-handed space, so (b - a) x (c - a) points out of the front.
void Compute_Normals(TWDX_Mesh_Geometry& g) {
    // The cross product's length is twice the triangle's area, so summing the raw products weights
    // each face by its area. Indices were checked against the vertex count before this is called.
    std::vector<double> sum(g.vertices.size() * 3, 0.0);
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const TWDX_Mesh_Vertex& a = g.vertices[g.indices[t]];
        const TWDX_Mesh_Vertex& b = g.vertices[g.indices[t + 1]];
        const TWDX_Mesh_Vertex& c = g.vertices[g.indices[t + 2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
        for (size_t k = 0; k < 3; ++k) {
            const size_t v = g.indices[t + k];
            for (int i = 0; i < 3; ++i) {
                sum[v * 3 + static_cast<size_t>(i)] += n[i];
            }
        }
    }
    for (size_t v = 0; v < g.vertices.size(); ++v) {
        const double x = sum[v * 3], y = sum[v * 3 + 1], z = sum[v * 3 + 2];
        const double length = std::sqrt(x * x + y * y + z * z);
        // A vertex touched by no triangle, or whose face normals cancel out, keeps the normal it
        // had.
        if (length > 0 && std::isfinite(length)) {
            g.vertices[v].nx = static_cast<float>(x / length);
            g.vertices[v].ny = static_cast<float>(y / length);
            g.vertices[v].nz = static_cast<float>(z / length);
        }
    }
}

// Holds a reference to assimp's scene, which must outlive it, and one geometry slot per assimp
// mesh, filled on first use.
class TScene_Converter {
public:
    explicit TScene_Converter(const aiScene& scene) : scene_(scene), geometry_(scene.mNumMeshes) {}

    // On failure the model may be partly filled; Read_Text resets it.
    bool Convert(TWDirect3DxFile& model, std::string& error) {
        if (scene_.mRootNode == nullptr) {
            error = "the file holds no frame";
            return false;
        }
        return Convert_Frame(*scene_.mRootNode, model.Root(), 0, error);
    }

private:
    // Cached by index, so a mesh named by several nodes is converted once and its geometry shared.
    // Only positions, normals and the first set of texture coordinates are taken.
    std::shared_ptr<const TWDX_Mesh_Geometry> Geometry(unsigned index, std::string& error) {
        if (geometry_[index]) {
            return geometry_[index];
        }
        const aiMesh* mesh = scene_.mMeshes[index];
        if (mesh == nullptr || mesh->mVertices == nullptr) {
            error = "a mesh without vertices";
            return nullptr;
        }
        TWDX_Mesh_Geometry g;
        g.vertices.resize(mesh->mNumVertices);
        const aiVector3D* uv = mesh->mTextureCoords[0];
        for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
            TWDX_Mesh_Vertex& v = g.vertices[i];
            v.x = mesh->mVertices[i].x;
            v.y = mesh->mVertices[i].y;
            v.z = mesh->mVertices[i].z;
            if (mesh->mNormals != nullptr) {
                v.nx = mesh->mNormals[i].x;
                v.ny = mesh->mNormals[i].y;
                v.nz = mesh->mNormals[i].z;
            }
            if (uv != nullptr) {
                v.u = uv[i].x;
                v.v = uv[i].y;
            }
            // The text check accepts "nan" and "inf", so non-finite values are caught here
            // instead.
            if (!Finite(v.x) || !Finite(v.y) || !Finite(v.z) || !Finite(v.nx) || !Finite(v.ny) ||
                !Finite(v.nz) || !Finite(v.u) || !Finite(v.v)) {
                error = "a vertex with a number that is not finite";
                return nullptr;
            }
        }
        g.indices.reserve(static_cast<size_t>(mesh->mNumFaces) * 3);
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            // After triangulation, polygons have three corners; point and line faces are dropped.
            if (face.mNumIndices != 3 || face.mIndices == nullptr) {
                continue;  // points and lines are not drawn
            }
            for (unsigned k = 0; k < 3; ++k) {
                if (face.mIndices[k] >= mesh->mNumVertices) {
                    error = "a face names a vertex the mesh does not have";
                    return nullptr;
                }
                g.indices.push_back(face.mIndices[k]);
            }
        }
        // Runs only after all indices are gathered, because it walks the finished triangle list.
        if (mesh->mNormals == nullptr) {
            Compute_Normals(g);
        }
        g.subsets.push_back(TWDX_Subset{0, 0, static_cast<uint32_t>(g.indices.size())});
        geometry_[index] = std::make_shared<const TWDX_Mesh_Geometry>(std::move(g));
        return geometry_[index];
    }

    bool Convert_Frame(const aiNode& node, TWDX_Frame& frame, int depth, std::string& error) {
        // The same limit as the text check, which also bounds this recursion and the recursion of
        // Copy_Frame.
        if (depth > kMax_XFile_Depth) {
            error = "frames nested too deeply";
            return false;
        }
        frame.name.assign(node.mName.C_Str());
        // assimp keeps column vectors; the model keeps row vectors, so the matrix is transposed.
        const aiMatrix4x4& t = node.mTransformation;
        // Transposed into row-major order, so assimp's translation in a4, b4 and c4 lands in
        // m[12], m[13] and m[14].
        const float rows[16] = {t.a1, t.b1, t.c1, t.d1, t.a2, t.b2, t.c2, t.d2,
                                t.a3, t.b3, t.c3, t.d3, t.a4, t.b4, t.c4, t.d4};
        for (int i = 0; i < 16; ++i) {
            if (!Finite(rows[i])) {
                error = "a frame matrix with a number that is not finite";
                return false;
            }
            frame.matrix.m[i] = rows[i];
        }
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            const unsigned index = node.mMeshes[i];
            if (index >= scene_.mNumMeshes) {
                error = "a frame names a mesh the file does not have";
                return false;
            }
            TWDX_Mesh mesh;
            mesh.geometry = Geometry(index, error);
            if (!mesh.geometry) {
                return false;
            }
            // Each mesh gets exactly one material. An index past the material list gives the
            // default material.
            const unsigned material = scene_.mMeshes[index]->mMaterialIndex;
            mesh.materials.push_back(
                Convert_Material(material < scene_.mNumMaterials ? scene_.mMaterials[material] : nullptr));
            frame.meshes.push_back(std::move(mesh));
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i) {
            // Null children are skipped, not treated as errors.
            if (node.mChildren[i] == nullptr) {
                continue;
            }
            auto child = std::make_unique<TWDX_Frame>();
            if (!Convert_Frame(*node.mChildren[i], *child, depth + 1, error)) {
                return false;
            }
            frame.children.push_back(std::move(child));
        }
        return true;
    }

    const aiScene& scene_;
    std::vector<std::shared_ptr<const TWDX_Mesh_Geometry>> geometry_;
};

// A deep copy of the tree. Copying the meshes vector copies the pointers to geometry, so the
// source and the copy share geometry.
void Copy_Frame(const TWDX_Frame& source, TWDX_Frame& target) {
    target.name = source.name;
    target.matrix = source.matrix;
    target.meshes = source.meshes;  // geometry is shared; materials are copied
    target.texture = source.texture;
    target.transparent = source.transparent;
    target.children.clear();
    for (const auto& child : source.children) {
        auto copy = std::make_unique<TWDX_Frame>();
        Copy_Frame(*child, *copy);
        target.children.push_back(std::move(copy));
    }
}

}  // namespace

// On success, the triangle count is written only if asked for; on failure, reason gets "line N:
// ...". Other exceptions, such as running out of memory, also count as a refusal.
bool Check_XFile_Text(std::string_view text, std::string* reason, uint64_t* triangles) {
    try {
        TXFile_Text_Check check(text);
        check.Run();
        if (triangles != nullptr) {
            *triangles = check.Triangles();
        }
        return true;
    } catch (const TXFile_Check_Failed& e) {
        if (reason != nullptr) {
            *reason = e.what();
        }
    } catch (const std::exception& e) {
        if (reason != nullptr) {
            *reason = e.what();
        }
    }
    return false;
}

TWDX_XFile_Reader::TWDX_XFile_Reader() = default;
TWDX_XFile_Reader::~TWDX_XFile_Reader() = default;

// The model is reset first, so a failure never leaves a previous model or half-built frames
// behind. The size limit, the text check, assimp's import and the conversion come in that order,
// and each runs only if the step before it passed.
bool TWDX_XFile_Reader::Read_Text(std::string_view text, const std::string& name, TWDirect3DxFile& model,
                                  std::string* error) {
    std::string reason;
    model = TWDirect3DxFile(name);
    if (text.size() > kMax_XFile_Bytes) {
        reason = "the file is larger than " + std::to_string(kMax_XFile_Bytes >> 20) + " MB";
    } else if (Check_XFile_Text(text, &reason)) {
        try {
            // Created on first use and kept for the reader's lifetime.
            if (!importer_) {
                importer_ = std::make_unique<Assimp::Importer>();
            }
            // The file's own left-handed data: assimp turns .x files right-handed unless asked back.
            // Missing normals are made here rather than by assimp, which would point them into the
            // model once the winding is turned back.
            const unsigned flags = aiProcess_ConvertToLeftHanded | aiProcess_Triangulate |
                                   aiProcess_JoinIdenticalVertices | aiProcess_ValidateDataStructure;
            const aiScene* scene = importer_->ReadFileFromMemory(text.data(), text.size(), flags, "x");
            if (scene == nullptr) {
                const char* why = importer_->GetErrorString();
                reason = why != nullptr && *why != 0 ? why : "the model cannot be read";
            } else {
                TScene_Converter converter(*scene);
                // Convert writes reason only on failure; on success reason is cleared.
                if (converter.Convert(model, reason)) {
                    reason.clear();
                }
            }
            // Releases assimp's scene once the model holds its own copies of everything.
            importer_->FreeScene();
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
            reason = "the model cannot be read";
        }
    }
    // Every call counts as a parse, whether or not it succeeds.
    ++stats_.parses;
    if (!reason.empty()) {
        model = TWDirect3DxFile(name);
        ++stats_.failures;
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    }
    return true;
}

// The cache key is the path's text. An entry is used only while the file's size and last write
// time are unchanged. Failures are cached too, so an unchanged file that failed is not read again,
// and its stored error is returned.
bool TWDX_XFile_Reader::Load_File(const std::filesystem::path& path, TWDirect3DxFile& model,
                                  std::string* error) {
    const std::string name = path.string();
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The write time is asked for only if the size could be read, so ec reports the first failure.
    const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    if (ec) {
        model = TWDirect3DxFile(name);
        ++stats_.failures;
        if (error != nullptr) {
            *error = "cannot read " + name + ": " + ec.message();
        }
        return false;
    }
    auto it = cache_.find(name);
    if (it != cache_.end() && it->second.size == size && it->second.time == time) {
        ++stats_.cache_hits;
        // A cached failure counts as both a hit and a failure.
        if (!it->second.model) {
            model = TWDirect3DxFile(name);
            ++stats_.failures;
            if (error != nullptr) {
                *error = it->second.error;
            }
            return false;
        }
        Copy_Model(*it->second.model, model);
        return true;
    }
    TCached entry;
    entry.size = size;
    entry.time = time;
    std::string reason;
    std::optional<std::string> bytes;
    if (size > kMax_XFile_Bytes) {
        reason = "the file is larger than " + std::to_string(kMax_XFile_Bytes >> 20) + " MB";
    } else {
        // Reading is capped at the same byte limit the size test uses.
        bytes = fs_util::Read_File(path, &reason, kMax_XFile_Bytes);
        if (!bytes && reason.empty()) {
            reason = "cannot read " + name;
        }
    }
    bool ok = false;
    if (bytes) {
        ok = Read_Text(*bytes, name, model, &reason);
    } else {
        model = TWDirect3DxFile(name);
        // Counted here because Read_Text, which counts its own failures, is not called when the
        // bytes could not be read.
        ++stats_.failures;
    }
    if (ok) {
        // The cache keeps its own copy, so changes a caller makes to its model never reach later
        // callers.
        auto kept = std::make_shared<TWDirect3DxFile>(name);
        Copy_Model(model, *kept);
        entry.model = std::move(kept);
    } else {
        entry.error = reason;
        if (error != nullptr) {
            *error = reason;
        }
    }
    // Replaces any older entry for the path, including a failed one.
    cache_[name] = std::move(entry);
    return ok;
}

// The target is rebuilt under the source's file name before the frames and the registered texture
// are copied, so nothing it held before survives.
void Copy_Model(const TWDirect3DxFile& source, TWDirect3DxFile& target) {
    target = TWDirect3DxFile(source.File_Name());
    Copy_Frame(source.Root(), target.Root());
    target.Register_Texture(source.Registered_Texture());
}

TWDX_XFile_Reader& Global_XFile_Reader() {
    // Created on first use. Every caller of Load_Model_File shares its cache, importer and counts.
    static TWDX_XFile_Reader reader;
    return reader;
}

std::filesystem::path Find_Model_File(const TWDX_Config& config, std::string_view name) {
    // The alternate folder is searched before the main one, and empty folder settings are skipped.
    for (const std::filesystem::path& folder : {config.model_folder_alternate, config.model_folder}) {
        if (folder.empty()) {
            continue;
        }
        std::optional<std::filesystem::path> found = Resolve_Content_Name(folder, name);
        std::error_code ec;
        // A name that resolves to something other than a regular file, or whose test fails, counts
        // as not found.
        if (found && std::filesystem::is_regular_file(*found, ec)) {
            return *found;
        }
    }
    return {};
}

bool Load_Model_File(const TWDX_Config& config, std::string_view name, TWDirect3DxFile& model,
                     std::string* error) {
    const std::filesystem::path file = Find_Model_File(config, name);
    if (file.empty()) {
        // A missing file is not counted in the reader's stats, because the reader is never called.
        model = TWDirect3DxFile(std::string(name));
        if (error != nullptr) {
            *error = "model file not found: \"" + std::string(name) + "\"";
        }
        return false;
    }
    return Global_XFile_Reader().Load_File(file, model, error);
}
