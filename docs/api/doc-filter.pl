#!/usr/bin/perl
# Doxygen's input filter for the framework's headers (Doxyfile, INPUT_FILTER). The headers
# are written with plain "//" comments, as the rest of the tree; this turns them into
# documentation without changing a line's number:
#   - the opening paragraph of a header ("Name: what it is for ...") documents the file
#     and, when the header defines a class or struct Name, that class: its first paragraph
#     is the brief description the class list shows;
#   - a comment block right above a class or struct becomes its description the same way;
#   - every other comment block documents the declarations right below it: a run of them
#     up to a blank line, the next comment, an access label or the end of the scope shares
#     the comment (a Doxygen member group), so related calls are described once;
#   - a comment after a declaration on the same line documents that declaration.
# Text that Doxygen would read as commands or HTML is escaped.
use strict;
use warnings;

my @lines = <>;
my @out;
my @lead;         # the opening comment, without its "// "
my $leadName = '';
my @namespaces;   # open namespaces, innermost last
my @pending;      # indexes into @out of the comment block above the current line
my @appended;     # documentation added after the last line
my $groupOpen = 0; # a member group is open (its comment is above the current line)
my $groupDepth = 0; # braces opened inside the open group and not yet closed

sub escape {
    my ($text) = @_;
    $text =~ s/([\\@&<>#%])/\\$1/g;
    return $text;
}

sub block_text {
    my ($indexes) = @_;
    return map { my $l = $lines[$_]; $l =~ s/^\s*\/\/ ?//; chomp $l; $l } @$indexes;
}

my $i = 0;
# The opening comment.
while ($i < @lines && $lines[$i] =~ /^\/\//) {
    (my $text = $lines[$i]) =~ s/^\/\/ ?//;
    chomp $text;
    push @lead, $text;
    push @out, "\n";
    ++$i;
}
$leadName = $1 if @lead && $lead[0] =~ /^(\w+):/;

# A group ends before the line that ends its run; the markers share lines with the code
# so that no line moves.
sub ends_group {
    my ($line) = @_;
    return $line =~ /^\s*$/ || $line =~ /^\s*\/\// || $line =~ /^\s*(public|protected|private)\s*:/
        || $line =~ /^\s*\}/ || $line =~ /^\s*#/ || $line =~ /^\s*(class|struct)\s+\w+\b[^;]*$/;
}

for (; $i < @lines; ++$i) {
    my $line = $lines[$i];
    my $close = '';
    if ($groupOpen && $groupDepth <= 0 && ends_group($line)) {
        $close = '/**@}*/ ';
        $groupOpen = 0;
    }
    # A section banner ("// --- Sound ---") heads what follows for a reader of the header;
    # it describes no declaration.
    if ($line =~ /^\s*\/\/ ?---.*---\s*$/) {
        $line =~ s/^(\s*)/$1$close/ if $close;
        push @out, $line;
        next;
    }
    if ($line =~ /^(\s*)\/\/ ?(.*)$/) {
        push @pending, scalar @out;
        push @out, "$1$close/// " . escape($2) . "\n";
        next;
    }
    $line =~ s/^(\s*)/$1$close/ if $close;
    if ($line =~ /^\s*namespace\s+([\w:]+)\s*\{/) {
        push @namespaces, $1;
    } elsif ($line =~ /^\}\s*\/\/\s*namespace/) {
        pop @namespaces;
    }
    if ($line =~ /^\s*(class|struct)\s+(\w+)\b[^;]*$/) {
        my ($kind, $name) = ($1, $2);
        if (@pending) {
            # The first paragraph is the brief description.
            $out[$pending[0]] =~ s/\/\/\/ /\/\/\/ \\brief /;
        } elsif ($name eq $leadName) {
            my $scope = join('::', @namespaces);
            my @text = @lead;
            $text[0] =~ s/^\w+:\s*//;
            $text[0] = ucfirst $text[0];
            push @appended, "/** \\$kind " . ($scope ? "${scope}::" : '') . "$name\n",
                " * \\brief " . escape(shift @text) . "\n", map({ " * " . escape($_) . "\n" } @text),
                " */\n";
        }
    }
    if (@pending && !$groupOpen && !ends_group($line) && $line !~ /^\s*namespace\b/) {
        $out[$pending[0]] =~ s/\/\/\/ /\/**\@{*\/ \/\/\/ /;
        $groupOpen = 1;
        $groupDepth = 0;
    }
    if ($groupOpen) {
        (my $code = $line) =~ s/\/\/.*$//;
        $code =~ s/"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'//g;
        $groupDepth += ($code =~ tr/{//) - ($code =~ tr/}//);
    }
    @pending = ();
    # A comment after a declaration documents it.
    $line =~ s/^((?:[^"\/]|"(?:[^"\\]|\\.)*")*[;,{]\s*)\/\/ ?(.*)$/$1 . '\/\/\/< ' . escape($2)/e;
    push @out, $line;
}
push @out, "/**\@}*/\n" if $groupOpen;
if (@lead) {
    push @appended, "/** \\file\n", map({ " * " . escape($_) . "\n" } @lead), " */\n";
}
print @out, @appended;
